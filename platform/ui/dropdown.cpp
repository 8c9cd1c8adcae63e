/*
 * Keeps a selected index into a list of texts, shows the selected text in a caption and builds the
 * open list as temporary scene objects. Show creates them through BuildList and Hide destroys
 * them; a click on an item comes back through SelectOption, which sets the value and then hides.
 * The stored index may lie outside the options, so reads go through value(), which clamps it.
 * Items hold copies of the texts, so the methods that change the options rebuild a list that is
 * open.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown_item.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace bb {
namespace {
// An open list is drawn over every HUD canvas, whatever their sorting orders.
constexpr int kListSortingOrder = 30000;
constexpr float kDefaultItemHeight = 30;  // canvas units, for a control with no height

RectTransform& Place(GameObject& g, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 position, Vector2 size) {
    auto& rt = g.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

// The item background of the designer's template: the first child of the label's parent.
const Image* TemplateBackground(const Text* label) {
    if (!label) return nullptr;
    const GameObject* item = label->gameObject().parentObject();
    if (!item || item->children().empty()) return nullptr;
    return item->children().front()->GetComponent<Image>().get();
}
}  // namespace

int Dropdown::value() const {
    // With no options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (options.empty()) return 0;
    return std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
    const int before = value();
    SetValueWithoutNotify(index);
    // Compares clamped values, so an index that lands on the current option raises no event: with
    // three options and 2 selected, SetValue(9) becomes 2 and stays silent.
    if (value() != before) onValueChanged.Invoke();
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.get()) caption->text = options.empty() ? "" : options[value()];
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
    // Hide has to come first, as Show returns at once while a list exists. If the control cannot
    // be used, Show refuses and the list stays closed.
    if (expanded_) {
        Hide();
        Show();
    }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    options.insert(options.end(), texts.begin(), texts.end());
    RefreshShownValue();
    if (expanded_) {
        Hide();
        Show();
    }
}

void Dropdown::Show() {
    // The flag alone does not block a new list: if the list object went away without Hide, the
    // handle is empty and the list is built again.
    if ((expanded_ && list_) || !isActiveAndEnabled() || !IsInteractable()) return;
    BuildList();
    expanded_ = true;
}

void Dropdown::Hide() {
    expanded_ = false;
    if (GameObject* list = list_.get()) {
        list->SetActive(false);  // gone from the screen now, from the scene at the end of the frame
        bb::Destroy(*list);
    }
    // The object lives on until the end of the frame, so the handle is dropped here and
    // listObject() is empty at once.
    list_.reset();
}

void Dropdown::SelectOption(int index) {
    // The value comes first, so onValueChanged runs while the list is still open. Should a
    // listener change the options and rebuild the list, the Hide below closes the new one too.
    SetValue(index);
    Hide();
}

void Dropdown::Start() {
    // A file may ask for the list open from the start; it can only be built once live.
    if (expanded_ && !list_) {
        // Lowered before the call, so that a Show that refuses leaves the control closed instead
        // of marked open with no list.
        expanded_ = false;
        Show();
    }
}

void Dropdown::OnPointerClick() {
    if (!isActiveAndEnabled() || !IsInteractable() || !ui::IsShown(gameObject())) return;
    if (expanded_)
        Hide();
    else
        Show();
}

void Dropdown::BuildList() {
    const float s = ui::Scale();
    // RectOf measures in screen pixels, while the sizes set below are in canvas units: 60 pixels
    // at scale 2 make 30 units.
    float h = ui::RectOf(gameObject()).height / s;
    // Written as a negation so that a NaN height takes the default too.
    if (!(h > 0)) h = kDefaultItemHeight;
    const int n = static_cast<int>(options.size());

    Ref<GameObject> list = GameObject::Create("Dropdown List", &transform());
    // Hangs from the bottom edge of the control by its top edge, as wide as the control. Three
    // options of height 30 make it 90 high.
    Place(*list, {0, 0}, {1, 0}, {0.5f, 1}, {0, 0}, {0, h * n});
    auto& canvas = list->AddComponent<Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = kListSortingOrder;

    const Text* style = itemText.get();
    const Image* background = TemplateBackground(style);
    for (int i = 0; i < n; ++i) {
        Ref<GameObject> item = GameObject::Create("Item" + std::to_string(i), &list->transform());
        // Each item spans the list's width and sits i heights below its top: with height 30, item
        // 2 is at -60.
        Place(*item, {0, 1}, {1, 1}, {0.5f, 1}, {0, -h * i}, {0, h});
        auto& image = item->AddComponent<Image>();
        if (background) {
            image.sprite = background->sprite;
            image.color = background->color;
        }
        auto& pick = item->AddComponent<DropdownItem>();
        pick.dropdown = this;
        pick.index = i;

        Ref<GameObject> label = GameObject::Create("Item Label", &item->transform());
        Place(*label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto& text = label->AddComponent<Text>();
        text.text = options[i];
        text.alignment = TextAnchor::MiddleLeft;
        if (style) {
            text.fontSize = style->fontSize;
            text.color = style->color;
            text.alignment = style->alignment;
        }
    }
    list_ = list;
}

// Files may give the value before the options: it is kept as written and read through them.
struct DropdownFile {
    static int GetValue(Dropdown& d) { return d.value(); }
    // Skips the clamp of SetValueWithoutNotify, which would turn a 2 into 0 while the options are
    // still empty.
    static void SetValue(Dropdown& d, int v) { d.value_ = v; }
    static bool GetExpanded(Dropdown& d) { return d.expanded_; }
    // Sets only the flag; Start builds the list from it.
    static void SetExpanded(Dropdown& d, bool on) { d.expanded_ = on; }
};

BB_REGISTER(Dropdown, "Dropdown") {
    RegisterSelectableFields(type);
    type.Field("options", &Dropdown::options);
    type.Property("value", &DropdownFile::GetValue, &DropdownFile::SetValue);
    type.Field("captionText", &Dropdown::captionText);
    type.Field("itemText", &Dropdown::itemText);
    type.Field("onValueChanged", &Dropdown::onValueChanged);
    type.Property("isExpanded", &DropdownFile::GetExpanded, &DropdownFile::SetExpanded);
    type.Op("Show", &Dropdown::Show);
    type.Op("Hide", &Dropdown::Hide);
    type.Op("ClearOptions", &Dropdown::ClearOptions);
    type.Op("SelectOption", &Dropdown::SelectOption);
    type.Op("SetValue", &Dropdown::SetValue);
    type.Op("RefreshShownValue", &Dropdown::RefreshShownValue);
}

}  // namespace bb
