// What both implementations of platform.h do alike (platform_rules.h).
#include "platform/platform_rules.h"

#include <algorithm>

std::mt19937 g_random;

namespace {

bool KeptKey(int key) { return (key >= KeyEscape && key < KeyCount && key != KeyControl) || key == KeyLeftButton; }

bool AmongKeys(int key, const int* keys, int count)
{
    return !keys || std::find(keys, keys + count, key) != keys + count;
}

Colour ClampByte(int v) { return static_cast<Colour>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

}  // namespace

// ---- presses ----------------------------------------------------------------

void KeepPress(KeptPresses& presses, int key)
{
    ++presses.count;
    if (!KeptKey(key)) return;
    presses.kept.push_back(key);
    if (presses.kept.size() > PressesKept) presses.kept.pop_front();
    presses.spent[key] = false;
}

int TakeKeptPress(KeptPresses& presses, const int* keys, int count)
{
    std::deque<int>& kept = presses.kept;
    auto taken = std::find_if(kept.begin(), kept.end(), [keys, count](int key) { return AmongKeys(key, keys, count); });
    if (taken == kept.end()) return -1;
    const int key = *taken;
    kept.erase(taken);
    // Acted on: if it was the key's latest press, it never reads as down
    // again. Its later presses would still be kept, as a key's presses
    // leave oldest first (or all at once, when dropped).
    presses.spent[key] = std::find(kept.begin(), kept.end(), key) == kept.end();
    return key;
}

void DropKeptPresses(KeptPresses& presses, const int* keys, int count)
{
    std::erase_if(presses.kept, [keys, count](int key) { return AmongKeys(key, keys, count); });
}

bool PressSpent(const KeptPresses& presses, int key) { return KeptKey(key) && presses.spent[key]; }

// ---- drawing ----------------------------------------------------------------

Colour MakeColor(int r, int g, int b) { return (ClampByte(r) << 16) | (ClampByte(g) << 8) | ClampByte(b); }

int BlendOpacity(int mode, int value) { return mode == BlendAlpha ? static_cast<int>(ClampByte(value)) : 255; }

// ---- randomness -------------------------------------------------------------

int RandomUpTo(int n)
{
    if (n <= 0) return 0;
    return static_cast<int>(g_random() % (static_cast<unsigned>(n) + 1u));
}
