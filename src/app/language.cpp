#include "app/language.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>

#include "app/posix_compat.h"
#include "platform/platform.h"

int g_language = LanguageJapanese;

namespace {

// Japanese text -> English text, as the catalogue gives them.
std::unordered_map<std::string, std::string> g_catalogue;
// Japanese text that counts -> its English forms, in the order the rule numbers them.
std::unordered_map<std::string, std::vector<std::string>> g_plurals;
// The catalogue's Plural-Forms rule: a C expression of n giving a form's number.
// Without one, gettext's own default: the English rule.
const char* const DefaultPluralRule = "n != 1";
std::string g_pluralRule = DefaultPluralRule;

// The handle points at the owner's variable, which SetLanguage writes through later, so that
// variable must outlive the record or the list must be forgotten first.
struct LocalisedPicture {
    int* handle;
    std::string path;    // as the game names it, under media/
    std::string loaded;  // the file actually loaded
};
std::vector<LocalisedPicture> g_pictures;

bool IsFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A catalogue is small; anything much larger is not ours.
constexpr long MaxCatalogueBytes = 4 * 1024 * 1024;

// Builds the number from single bytes, lowest first, so the result does not depend on the
// machine's own byte order; `swapped` reverses it. The caller must make sure that four bytes exist
// from `at` on.
uint32_t Word(const std::vector<unsigned char>& data, size_t at, bool swapped) {
    uint32_t w = static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
                 static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
    if (swapped) w = (w >> 24) | ((w >> 8) & 0xff00) | ((w << 8) & 0xff0000) | (w << 24);
    return w;
}

// The string of a descriptor table entry, checked against the file's size.
bool StringAt(const std::vector<unsigned char>& data, size_t table, uint32_t index, bool swapped, std::string* out) {
    const size_t entry = table + static_cast<size_t>(index) * 8;
    if (entry + 8 > data.size()) return false;
    const size_t length = Word(data, entry, swapped);
    const size_t offset = Word(data, entry + 4, swapped);
    if (offset > data.size() || length >= data.size() - offset) return false;  // room for the NUL too
    out->assign(reinterpret_cast<const char*>(data.data()) + offset, length);
    return true;
}

// The conversions of a printf format in order, each as its length modifier
// and conversion character ("d", "ld", "s"), a '*' width as one of its own.
std::vector<std::string> Conversions(const std::string& format) {
    std::vector<std::string> found;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (++i < format.size() && format[i] == '%') continue;
        std::string conversion;
        for (; i < format.size(); ++i) {
            const char c = format[i];
            if (c == '*') {
                found.push_back("*");
            } else if (std::strchr("hlLqjzt", c)) {
                conversion += c;
            } else if (!std::strchr("0123456789.-+ #'$", c)) {
                conversion += c;
                break;
            }
        }
        if (!conversion.empty()) found.push_back(conversion);  // (a '%' ending the text converts nothing)
    }
    return found;
}

// The rule's value for n: a recursive descent over gettext's grammar (C's
// operators ?:, ||, &&, ==, !=, <, >, <=, >=, +, -, *, /, %, !, n, numbers
// and brackets). A malformed rule or a division by zero gives -1, and so
// does one nested deeper than any language needs (a damaged file must not
// exhaust the stack).
struct RuleReader {
    const char* at;
    long n;
    bool failed = false;
    int depth = 0;
};
constexpr int MaxRuleDepth = 32;

bool Take(RuleReader& r, const char* token) {
    while (*r.at == ' ') ++r.at;
    const size_t length = std::strlen(token);
    if (std::strncmp(r.at, token, length) != 0) return false;
    // "<" is not the start of "<=", nor "!" of "!=", nor "=" anything but "==".
    if (length == 1 && std::strchr("<>!", *token) && r.at[1] == '=') return false;
    r.at += length;
    return true;
}

long RuleValue(RuleReader& r);

long RuleOperand(RuleReader& r) {
    if (++r.depth > MaxRuleDepth) r.failed = true;
    if (r.failed) return 0;
    long value = 0;
    if (Take(r, "!")) {
        value = !RuleOperand(r);
    } else if (Take(r, "(")) {
        value = RuleValue(r);
        if (!Take(r, ")")) r.failed = true;
    } else if (Take(r, "n")) {
        value = r.n;
    } else if (*r.at >= '0' && *r.at <= '9') {
        value = std::strtol(r.at, const_cast<char**>(&r.at), 10);
    } else {
        r.failed = true;
    }
    --r.depth;
    return value;
}

// The binary operators by precedence, loosest first; each level's operands
// are the next level's.
const char* const RuleLevels[][4] = {
    {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"},
};
constexpr int RuleLevelCount = sizeof RuleLevels / sizeof RuleLevels[0];

long Apply(RuleReader& r, const char* op, long a, long b) {
    switch (op[0] + op[1] * 256) {
        case '|' + '|' * 256: return a || b;
        case '&' + '&' * 256: return a && b;
        case '=' + '=' * 256: return a == b;
        case '!' + '=' * 256: return a != b;
        case '<' + '=' * 256: return a <= b;
        case '>' + '=' * 256: return a >= b;
        case '<': return a < b;
        case '>': return a > b;
        case '+': return a + b;
        case '-': return a - b;
        case '*': return a * b;
    }
    if (b == 0) {
        r.failed = true;
        return 0;
    }
    return op[0] == '/' ? a / b : a % b;
}

long RuleLevel(RuleReader& r, int level) {
    if (level == RuleLevelCount) return RuleOperand(r);
    long value = RuleLevel(r, level + 1);
    for (bool more = true; more && !r.failed;) {
        more = false;
        for (const char* op : RuleLevels[level]) {
            if (!op || !Take(r, op)) continue;
            value = Apply(r, op, value, RuleLevel(r, level + 1));
            more = true;
            break;
        }
    }
    return value;
}

long RuleValue(RuleReader& r) {
    if (++r.depth > MaxRuleDepth) r.failed = true;
    if (r.failed) return 0;
    long value = RuleLevel(r, 0);
    if (Take(r, "?")) {
        const long yes = RuleValue(r);
        if (!Take(r, ":")) r.failed = true;
        const long no = RuleValue(r);
        value = value ? yes : no;
    }
    --r.depth;
    return value;
}

// The plural rule of a catalogue's header ("plural=...;" in Plural-Forms).
std::string PluralRuleOf(const std::string& header) {
    const size_t line = header.find("Plural-Forms:");
    if (line == std::string::npos) return DefaultPluralRule;
    const size_t rule = header.find("plural=", line);
    const size_t end = rule == std::string::npos ? rule : header.find_first_of(";\n", rule);
    if (rule == std::string::npos || end == std::string::npos || end > header.find('\n', line))
        return DefaultPluralRule;
    return header.substr(rule + 7, end - rule - 7);
}

}  // namespace

long PluralFormOf(const char* rule, long n) {
    RuleReader r{rule, n};
    const long value = RuleValue(r);
    while (*r.at == ' ') ++r.at;
    return r.failed || *r.at ? -1 : value;
}

// The pointer returned is either the argument itself or text inside the catalogue, which is valid
// only until LoadTranslations next clears it. An entry left untranslated, with an empty text,
// shows the Japanese.
const char* Tr(const char* japanese) {
    if (!japanese || g_language != LanguageEnglish) return japanese;
    auto it = g_catalogue.find(japanese);
    return it == g_catalogue.end() || it->second.empty() ? japanese : it->second.c_str();
}

const char* TrN(const char* japanese, long n) {
    if (!japanese || g_language != LanguageEnglish) return japanese;
    auto it = g_plurals.find(japanese);
    if (it == g_plurals.end()) return japanese;
    const long form = PluralFormOf(g_pluralRule.c_str(), n);
    const std::vector<std::string>& forms = it->second;
    if (form < 0 || form >= static_cast<long>(forms.size()) || forms[form].empty()) return japanese;
    return forms[form].c_str();
}

int LoadTranslations(const std::string& moPath) {
    g_catalogue.clear();
    g_plurals.clear();
    g_pluralRule = DefaultPluralRule;
    std::FILE* file = moPath.empty() ? nullptr : std::fopen(moPath.c_str(), "rb");
    if (!file) return -1;
    std::vector<unsigned char> data;
    unsigned char buffer[8192];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 &&
           data.size() + got <= static_cast<size_t>(MaxCatalogueBytes)) {
        data.insert(data.end(), buffer, buffer + got);
    }
    std::fclose(file);
    if (data.size() < 28) return -1;
    bool swapped;
    if (Word(data, 0, false) == 0x950412deu) {
        swapped = false;
    } else if (Word(data, 0, true) == 0x950412deu) {
        swapped = true;
    } else {
        return -1;
    }
    if ((Word(data, 4, swapped) >> 16) != 0) return -1;  // a major revision we do not know
    const uint32_t count = Word(data, 8, swapped);
    const size_t originals = Word(data, 12, swapped);
    const size_t translations = Word(data, 16, swapped);
    for (uint32_t i = 0; i < count; ++i) {
        std::string japanese, english;
        if (!StringAt(data, originals, i, swapped, &japanese) || !StringAt(data, translations, i, swapped, &english)) {
            g_catalogue.clear();
            g_plurals.clear();
            return -1;
        }
        if (japanese.empty()) {
            g_pluralRule = PluralRuleOf(english);
            continue;
        }
        // Texts with a context are not ours.
        if (japanese.find('\x04') != std::string::npos) continue;
        // A text that counts holds its plural after a NUL, its translation
        // every form, NUL-separated.
        const size_t plural = japanese.find('\0');
        japanese = japanese.substr(0, plural);
        std::vector<std::string> forms;
        for (size_t from = 0;;) {
            const size_t end = english.find('\0', from);
            forms.push_back(english.substr(from, end == std::string::npos ? end : end - from));
            if (end == std::string::npos || plural == std::string::npos) break;
            from = end + 1;
        }
        // Texts are used as formats: a translation that asks for other
        // values than its source would read what was never passed.
        const bool same = std::all_of(forms.begin(), forms.end(), [&japanese](const std::string& form) {
            return Conversions(form) == Conversions(japanese);
        });
        if (!same) {
            std::fprintf(stderr, "keldrum: %s: a translation asks for other values than its text; the text is used\n",
                         moPath.c_str());
            continue;
        }
        if (plural == std::string::npos) {
            g_catalogue[japanese] = forms[0];
        } else {
            g_plurals[japanese] = forms;
        }
    }
    return 0;
}

int TranslationCount() { return static_cast<int>(g_catalogue.size() + g_plurals.size()); }

std::string FindTranslations(const std::string& programDir) {
    const char* const relative = "en/LC_MESSAGES/keldrum.mo";
    std::vector<std::string> candidates;
    if (!programDir.empty()) {
        candidates.push_back(programDir + "/locale/" + relative);           // the build folder
        candidates.push_back(programDir + "/../share/locale/" + relative);  // an install, wherever it was moved
    }
#ifdef KELDRUM_LOCALE_DIR
    candidates.push_back(std::string(KELDRUM_LOCALE_DIR) + "/" + relative);
#endif
    // The order of the candidates matters: a catalogue found relative to the program wins over the
    // folder fixed at build time.
    for (const std::string& path : candidates) {
        if (IsFile(path)) return path;
    }
    return "";
}

// Only the exact codes match, so "en_GB" gives -1 here although LanguageFromLocale takes it as
// English.
int LanguageFromCode(const char* code) {
    if (!code) return -1;
    if (std::strcmp(code, "ja") == 0) return LanguageJapanese;
    if (std::strcmp(code, "en") == 0) return LanguageEnglish;
    return -1;
}

const char* LanguageCode(int language) { return language == LanguageEnglish ? "en" : "ja"; }

// Only the first two letters of a name are compared, so "en_GB.UTF-8" counts as English. With
// "fr:en_GB:ja" the first entry matches neither language, the step past the colon reaches "en_GB",
// and English is returned.
int LanguageFromLocale(const char* language, const char* lcAll, const char* lcMessages, const char* lang) {
    auto names = [](const char* value, const char* prefix) { return std::strncmp(value, prefix, 2) == 0; };
    if (language && *language) {
        // A list such as "fr:en_GB:ja"; the first of our two languages wins.
        for (const char* entry = language; *entry;) {
            if (names(entry, "en")) return LanguageEnglish;
            if (names(entry, "ja")) return LanguageJapanese;
            const char* colon = std::strchr(entry, ':');
            if (!colon) break;
            entry = colon + 1;
        }
        // A list that names neither language still decides; the other variables are not asked.
        return LanguageJapanese;
    }
    // The first value that is set ends the search, whatever it names: LC_ALL "C" gives Japanese
    // even when LANG is "en_US".
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value && *value) return names(value, "en") ? LanguageEnglish : LanguageJapanese;
    }
    return LanguageJapanese;
}

std::string LocalisedMediaPath(const char* path) {
    const std::string original = path ? path : "";
    // Six is the length of "media/", so "media/title.png" becomes "media/en/title.png". The result
    // is used only if that file exists, so a picture without an English version needs no entry
    // anywhere.
    if (g_language != LanguageEnglish || original.compare(0, 6, "media/") != 0) return original;
    // media/en/<name>: the pictures of a language sit in a folder named by its code.
    const std::string english = original.substr(0, 6) + LanguageCode(LanguageEnglish) + "/" + original.substr(6);
    return IsFile(english) ? english : original;
}

void LoadPictureInto(int* handle, const char* path) {
    const std::string file = LocalisedMediaPath(path);
    *handle = LoadImageFile(file.c_str());
    // Each handle has one record: loading another picture into the same handle overwrites it,
    // otherwise a change of language would bring back the earlier picture. `path` must not be null
    // here.
    for (LocalisedPicture& kept : g_pictures) {
        if (kept.handle == handle) {
            kept.path = path;
            kept.loaded = file;
            return;
        }
    }
    g_pictures.push_back({handle, path, file});
}

void ForgetLocalisedPictures() { g_pictures.clear(); }

void SetLanguage(int language) {
    g_language = language == LanguageEnglish ? LanguageEnglish : LanguageJapanese;
    // Each picture keeps its handle and lets go of the other language's
    // pixels. Only read here: the screen on show decodes what it draws
    // when it draws it, and the rest waits for the screens that draw it.
    SetDeferredDecoding(1);
    for (LocalisedPicture& kept : g_pictures) {
        const std::string file = LocalisedMediaPath(kept.path.c_str());
        if (file == kept.loaded || *kept.handle == -1) continue;
        ReplaceImageFile(*kept.handle, file.c_str());
        kept.loaded = file;
    }
    SetDeferredDecoding(0);
}
