// The fixture of the tests that play the game from its title by keys or the
// pad: a scratch folder with the game's media, the game started in it with
// the menu's batch in, no bonus unlocked; everything let go afterwards.
#pragma once

#include <gtest/gtest.h>

#include "app/assets.h"
#include "app/save_file.h"
#include "platform/script_platform.h"
#include "scratch_folder.h"

namespace matchtest {

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = EnterScratchFolder(SaveTextFor(0));
        StartGameState();
        g_menuBatchLoaded = 1;
        g_save.bonusUnlocked = 0;
    }
    void TearDown() override {
        script::OnPoll(nullptr);
        script::Reset();
        LeaveScratchFolder(dir_);
    }

    ScratchFolder dir_;
};

}  // namespace matchtest
