// A scratch working folder for tests that touch files: the game reads media/
// and loga.gfa relative to the working directory.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct ScratchDir {
    std::string oldCwd;
    std::string path;
};

// Makes a fresh folder, changes into it and resets the scripted platform.
ScratchDir EnterScratchDir();
void LeaveScratchDir(const ScratchDir& dir);
// Writes a file (creating media/ as needed) relative to the current folder.
void WriteFileText(const std::string& name, const std::string& text);
std::string ReadFileText(const std::string& name);
bool FileExists(const std::string& name);
// The media files the shell's three batches request.
const std::vector<std::string>& ShellMediaNames();
// A placeholder file for every one of them.
void WriteShellMediaPlaceholders();
// Runs code that ends the program; gives the exit status, or -100 if it returned.
int ExitStatusOf(const std::function<void()>& code);
// Indices of draws / sounds matching a name.
std::vector<int> ImageDrawsOf(const std::string& path);
int CountTexts(const std::string& text);
int CountSoundOps(int op, const std::string& path);  // op: script::SoundOp as int
