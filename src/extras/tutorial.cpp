#include "app/modes.h"

// The guided tutorial arrives with its pages; until then the menu entry
// returns straight to the title.
int RunTutorial() {
    return 0;
}
