#pragma once
// A drop-down list of texts. The caption shows the selected option; Show opens the list below
// the control as objects of its own ("Dropdown List" with one "ItemN" child per option), drawn
// over everything else, and a click on an item selects it and closes the list.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace bb {

class Dropdown : public Selectable, public IPointerClickHandler {
  public:
    std::vector<std::string> options;
    Ref<Text> captionText;  // shows the selected option
    // The label of the designer's item template: open items copy its style, and the Image that
    // is the first child of its parent gives the items their background.
    Ref<Text> itemText;
    Event onValueChanged;

    // The selected index, always within the options (0 with none).
    int value() const;
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    bool isExpanded() const { return expanded_; }
    void Show();
    void Hide();
    // Selects an option as a click on its item does: sets the value, then closes the list.
    void SelectOption(int index);

    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void RefreshShownValue();
    Ref<GameObject> listObject() const { return list_; }

    void Awake() override { RefreshShownValue(); }
    void Start() override;
    void OnPointerClick() override;

  private:
    friend struct DropdownFile;
    void BuildList();
    int value_ = 0;
    bool expanded_ = false;
    Ref<GameObject> list_;
};

}  // namespace bb
