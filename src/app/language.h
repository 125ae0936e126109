// The language the player reads: Japanese, the game's own text, or English
// from the translation catalogue (po/en.po, compiled by the build to
// keldrum.mo in the GNU gettext format).
//
// Texts are marked where they are written: Tr("...") where a text is drawn
// at once, N_("...") in a table whose entries are drawn later through Tr,
// TrN("...", n) where the text counts n of something.
// The Japanese text is the key; tools/update-po gathers the marked texts.
#pragma once

#include <string>

enum Language { LanguageJapanese = 0, LanguageEnglish = 1 };

// Program-wide: the language in use. Japanese until chosen.
extern int g_language;

// Marks a text in a table for the catalogue without translating it there.
#define N_(text) text

// The text in the language in use: the catalogue's translation in English,
// or the text itself (Japanese, or a text the catalogue does not hold).
const char* Tr(const char* japanese) __attribute__((format_arg(1)));
// The same for a text that counts n things: English says "1 win", "2 wins".
// The catalogue's plural form for n, chosen by its Plural-Forms rule;
// Japanese has one form, the text itself.
const char* TrN(const char* japanese, long n) __attribute__((format_arg(1)));

// The form number a Plural-Forms rule ("n != 1", "n==1 ? 0 : n%10==2 ? 1 : 2")
// gives for n; -1 for a rule that is not one.
long PluralFormOf(const char* rule, long n);

// Reads a compiled catalogue (.mo). 0 read, -1 missing or not a catalogue
// (the English texts then fall back to Japanese). Replaces the one held.
int LoadTranslations(const std::string& moPath);
// Number of translations held.
int TranslationCount();
// Where the build or the install keeps the English catalogue, for a program
// in `programDir`; the first that exists, "" when none does.
std::string FindTranslations(const std::string& programDir);

// The language a locale asks for: the first of LANGUAGE (a list, the first
// entry naming English or Japanese decides), LC_ALL, LC_MESSAGES and LANG
// that is set and not empty decides; "en..." is English, anything else
// Japanese. Null pointers stand for unset variables.
int LanguageFromLocale(const char* language, const char* lcAll, const char* lcMessages, const char* lang);
// "ja" / "en" -> the language; -1 for anything else.
int LanguageFromCode(const char* code);
const char* LanguageCode(int language);

// The picture to load for a media path: media/en/<name> in English when it
// exists, else the path itself.
std::string LocalisedMediaPath(const char* path);
// Loads a picture in the language in use (LoadImageFile of the path above)
// into *handle and keeps the pair, so that a change of language loads it again.
void LoadPictureInto(int* handle, const char* path);
// Forgets the pictures kept (the catalogue's handles were reset).
void ForgetLocalisedPictures();
// Makes `language` the one in use. Pictures already loaded that differ
// between the languages are read again into the same handles, each decoded
// at its next draw.
void SetLanguage(int language);
