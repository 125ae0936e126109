// Where the player got to in the story: the furthest match lost, kept in a
// small file of our own beside the settings file (the save file stays as it
// is), so the next story run can start again from that match's intro.
#pragma once

#include <string>

struct StoryProgress {
    int lostMatch;  // the opponentIndex of the furthest match lost or drawn; 0 none
};

// Program-wide: read at start-up, changed by the story.
extern StoryProgress g_storyProgress;

// Reads "match=N" (N a story opponent's opponentIndex); anything else gives no progress.
StoryProgress ParseStoryProgressText(const char* text);
// The file beside the settings file; "" when no settings are kept.
std::string StoryProgressPath();
// A missing or unreadable file gives no progress.
StoryProgress ReadStoryProgressFile(const std::string& path);
// Written as every file of the player's is (WriteFileSafely): a link is
// written through, a read-only file left alone. 0 written, -1 not (said on
// stderr).
int WriteStoryProgressFile(const std::string& path, const StoryProgress& progress);

// A lost or drawn match: kept if it is the furthest so far, and written.
void RememberLostMatch(int opponentIndex);
// The story finished: nothing to start again from.
void ForgetStoryProgress();
