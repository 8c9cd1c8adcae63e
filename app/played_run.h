#pragma once
// A headless run of the brumbolt program as a test sees it afterwards: its exit code, what it
// printed and the scene it dumped, with the lookups the playthrough tests ask of that dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/store/settings_store.h"
#include "tests/testkit.h"

namespace bb::app {

struct Outcome {
    int code = -1;
    std::string out;
    nlohmann::json dump;

    // Runs `command` (which writes its dump to `dumpFile`) and reads back what it left.
    static Outcome Run(const std::string& command, const std::string& dumpFile) {
        Outcome r;
        auto run = test::RunCommand(command);
        r.code = run.code;
        r.out = std::move(run.out);
        if (std::ifstream in(dumpFile); in) r.dump = nlohmann::json::parse(in, nullptr, false);
        return r;
    }
    bool Logged(const std::string& text) const {
        return out.find("] " + text + "\n") != std::string::npos;
    }
    const nlohmann::json* Object(const std::string& path) const {
        for (auto& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    const nlohmann::json* Component(const std::string& path, const std::string& type) const {
        if (const nlohmann::json* o = Object(path))
            for (auto& c : (*o)["components"])
                if (c["type"] == type) return &c;
        return nullptr;
    }
    bool Active(const std::string& path) const {
        const nlohmann::json* o = Object(path);
        return o && (*o)["activeInHierarchy"] == true;
    }
    // A field of the first component of `type`, or "enabled" for whether it is switched on.
    nlohmann::json Field(const std::string& path, const std::string& type,
                         const std::string& field) const {
        if (const nlohmann::json* c = Component(path, type))
            return field == "enabled" ? (*c)["enabled"] : (*c)["fields"][field];
        return nullptr;
    }
    double Z(const std::string& path) const {
        const nlohmann::json* o = Object(path);
        return o ? (*o)["position"][2].get<double>() : 0;
    }
};

// A level ended in one popup only, whatever its timer does after the end: success or failure.
inline void ExpectEnd(const Outcome& r, bool won) {
    ASSERT_EQ(r.code, 0) << r.out;
    ASSERT_EQ(r.dump["scene"], "1") << r.out;
    EXPECT_EQ(r.Active("PopCanvas/LevelUpPopup"), won) << r.out;
    EXPECT_EQ(r.Active("PopCanvas/LevelFailPopup"), !won) << r.out;
}

// A level chosen on the level selection with every level open, then `script`, for `seconds` of
// game time under `seed`; `stored` is written to the data folder first (a mode, a seen tutorial).
// The run's files live in `dir`.
inline Outcome PlayFromLevelSelection(const std::filesystem::path& dir, int level,
                                      const std::string& script, double seconds, int seed,
                                      const std::map<std::string, int>& stored = {}) {
    namespace fs = std::filesystem;
    const fs::path data = dir / "data";
    {
        SettingsStore store(data.string());
        store.SetInt("openlevel", 18);
        for (const auto& [key, value] : stored) store.SetInt(key, value);
    }
    std::ofstream(dir / "script.txt") << "at 0.1 click LevelSelection/Levels/Level" << level << "\n"
                                      << script;
    const std::string dump = (dir / "dump.json").string();
    fs::remove(dump);
    const std::string cmd = std::string(BB_BRUMBOLT) + " --headless --scene levelselecion --seed " +
                            std::to_string(seed) + " --data-dir " + data.string() + " --script " +
                            (dir / "script.txt").string() + " --dump " + dump + " --seconds " +
                            std::to_string(seconds) + " 2>&1";
    return Outcome::Run(cmd, dump);
}

}  // namespace bb::app
