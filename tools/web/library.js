// Script linked into the program (--js-library) in place of Emscripten's own.
mergeInto(LibraryManager.library, {
    // The player's files are put in the browser's storage after each frame
    // (platform_web.cpp), so an fsync has nothing to wait for. Emscripten's
    // own would hand the whole storage over at every fsync, and wait for it
    // in the middle of SQLite, which is not built to wait (see
    // tools/web/asyncify_add.py).
    fd_sync: function (fd) { return 0; },
});
