/*
 * Builds an assets folder out of symbolic links, and runs one text through the JSON reader and
 * then the scene builder, gathering the issues into one Outcome. A text the reader refuses ends
 * the run there, with that single issue. Otherwise the same JSON is built as a scene and, where it
 * has an "object" member, once more as a lone object.
 */
#include "fuzz/scene_input.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/json.h"

namespace bb::fuzz {
namespace fs = std::filesystem;

namespace {
void LinkInto(const fs::path& target, const fs::path& link) {
    std::error_code ec;
    fs::create_directory_symlink(target, link, ec);  // an existing link is fine
}
void LinkFileInto(const fs::path& target, const fs::path& link) {
    std::error_code ec;
    fs::create_symlink(target, link, ec);
}
}  // namespace

std::string HostileAssets() {
    const fs::path source = BB_SOURCE_DIR;
    const fs::path dir = fs::path(BB_BINARY_DIR) / "hostile-assets";
    std::error_code ec;
    fs::create_directories(dir / "templates", ec);
    // The templates folder is skipped because it has to be a real directory here, holding links
    // from two sources.
    for (auto& e : fs::directory_iterator(source / "assets", ec))
        if (e.path().filename() != "templates") LinkInto(e.path(), dir / e.path().filename());
    // The game's templates are linked first: a hostile one with the same name fails to link and is
    // passed over.
    for (const fs::path& from :
         {source / "assets" / "templates", source / "tests" / "fixtures" / "hostile" / "templates"})
        for (auto& e : fs::directory_iterator(from, ec)) {
            if (e.is_directory())
                LinkInto(e.path(), dir / "templates" / e.path().filename());
            else
                LinkFileInto(e.path(), dir / "templates" / e.path().filename());
        }
    return dir.string();
}

int Outcome::errors() const {
    return static_cast<int>(
        std::count_if(issues.begin(), issues.end(), [](const LoadIssue& i) { return !i.warning; }));
}

Outcome LoadSceneText(const std::string& text, TemplateCache& templates, const FileLimits& limits) {
    Outcome out;
    Json j;
    LoadIssue issue;
    if (!ReadJsonText("input.json", text, limits, j, issue)) {
        out.issues.push_back(issue);
        return out;
    }
    out.read = true;
    {
        SceneBuilder b("input.json", templates, limits);
        auto scene = b.BuildScene(j);
        if (scene) b.CollectEmptyReferences();
        out.built = scene != nullptr;
        out.issues = b.issues();
    }
    auto object = j.find("object");
    if (object != j.end() && object->is_object()) {
        // A builder of its own keeps the scene's issues from being appended a second time.
        SceneBuilder b("input.json", templates, limits);
        b.BuildObject(*object, "object");
        out.issues.insert(out.issues.end(), b.issues().begin(), b.issues().end());
    }
    return out;
}

}  // namespace bb::fuzz
