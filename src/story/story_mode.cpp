#include "app/modes.h"

// The story tournament arrives with its scenes; until then the menu entry
// returns straight to the title.
int RunStoryMode() {
    return 0;
}
