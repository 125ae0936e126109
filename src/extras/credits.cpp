#include "app/modes.h"

// The credits roll arrives with the story's ending; until then the bonus
// entry returns straight to the title.
void RunCreditsRoll() {
}
