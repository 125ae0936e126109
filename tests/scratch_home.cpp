// Every test runs in a home of its own: HOME, the XDG folders and TMPDIR
// point into a scratch folder made for the test and removed after it. No
// test, nor a program it starts (the game, a GL driver's shader cache, the
// sound library's runtime files), writes into the user's cache, settings or
// saves, or leaves anything in the temporary folder.
#include "scratch_home.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ScratchVariable {
    const char* name;
    const char* folder;  // inside the test's scratch folder
};
const ScratchVariable kScratchVariables[] = {
    {"HOME", "home"},  {"XDG_CACHE_HOME", "cache"}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "config"},
    {"TMPDIR", "tmp"},
};

class ScratchHome : public ::testing::EmptyTestEventListener {
public:
    ScratchHome() {
        for (const ScratchVariable& v : kScratchVariables) {
            const char* value = std::getenv(v.name);
            saved_.push_back(value ? value : "");
            had_.push_back(value != nullptr);
        }
        const char* tmp = std::getenv("TMPDIR");
        parent_ = tmp && *tmp ? tmp : "/tmp";
    }

private:
    void OnTestStart(const ::testing::TestInfo&) override {
        std::string pattern = parent_ + "/keldrum-test-home-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "keldrum tests: no scratch home in %s\n", parent_.c_str());
            std::abort();
        }
        folder_ = pattern;
        for (const ScratchVariable& v : kScratchVariables) {
            const std::string path = folder_ + "/" + v.folder;
            mkdir(path.c_str(), 0700);
            setenv(v.name, path.c_str(), 1);
        }
    }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (had_[i])
                setenv(kScratchVariables[i].name, saved_[i].c_str(), 1);
            else
                unsetenv(kScratchVariables[i].name);
        }
        const std::string command = "rm -rf '" + folder_ + "'";
        struct stat info;
        if (std::system(command.c_str()) != 0 || stat(folder_.c_str(), &info) == 0)
            std::fprintf(stderr, "keldrum tests: %s.%s left %s that cannot be removed\n", test.test_suite_name(),
                         test.name(), folder_.c_str());
    }

    std::vector<std::string> saved_;
    std::vector<bool> had_;
    std::string parent_, folder_;
};

// Registered before main runs: gtest's listeners take it over.
const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScratchHome);
    return true;
}();

}  // namespace

std::string MakeTempFolder(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/keldrum-" + name + "-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : "";
}
