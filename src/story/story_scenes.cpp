// The story's fourteen scenes. Each page names only what differs from a
// dialogue page at the table (see ScenePage): portraits opponent first, then
// Sayane; a standing picture when a character steps forward; the speaker.
//
// Names as the story writes them: 恩高サヤネ of 恩高神社, 野空トミネ of
// ヴェルミア邸, 湯原ウェンナ, the land of ルメッセ.
#include "story/story_scenes.h"

namespace {

// The scenes hold the addresses of the picture handles, not their values. The pages can therefore
// be constants built before any picture is loaded, and a handle filled in later is seen through
// the pointer.
constexpr const int* PlainBack = &g_assets.plainBack;
constexpr const int* EndingPicture = &g_assets.endingPicture;

// Sayane's portraits and standing picture.
constexpr ScenePicture SayaneNeutral = Player(&g_assets.sayaneNeutral);
constexpr ScenePicture SayaneSmile = Player(&g_assets.sayaneSmile);
constexpr ScenePicture SayaneCry = Player(&g_assets.sayaneCry);
constexpr ScenePicture SayaneAngry = Player(&g_assets.sayaneAngry);
constexpr ScenePicture SayaneSurprise = Player(&g_assets.sayaneSurprise);
// Used on a single page, the first of Round1Intro, where Sayane steps forward.
constexpr ScenePicture SayaneStanding = PlayerFigure(&g_assets.sayaneFigure);

// These three portraits belong to image set 1, which is loaded only while the first page of
// Round1Intro is up. That page must therefore do without them.
constexpr ScenePicture PelliNeutral = Opponent(&g_assets.pelliNeutral);
constexpr ScenePicture PelliSmile = Opponent(&g_assets.pelliSmile);
constexpr ScenePicture PelliCry = Opponent(&g_assets.pelliCry);

// From image set 2, which has to be loaded before Round2Intro starts: either during the first
// match's won result or by RunStoryMode when the run starts at match 2.
constexpr ScenePicture VelkaNeutral = Opponent(&g_assets.velkaNeutral);
constexpr ScenePicture VelkaSmile = Opponent(&g_assets.velkaSmile);
constexpr ScenePicture VelkaExasperated = Opponent(&g_assets.velkaExasperated);

// Unlike the other opponents' portraits, these are not in their opponent's image set, so they do
// not depend on LoadOpponentImageSet.
constexpr ScenePicture TomineNeutral = Opponent(&g_assets.tomineNeutral);
constexpr ScenePicture TomineSmile = Opponent(&g_assets.tomineSmile);
constexpr ScenePicture TomineFluster = Opponent(&g_assets.tomineFluster);

// Built with ExtraOpponent where the other three use Opponent. The pictures come from image set 4,
// which PlayIntro loads before the scene because Wenna's row names it in setBeforeIntro.
constexpr ScenePicture WennaNeutral = ExtraOpponent(&g_assets.wennaNeutral);
constexpr ScenePicture WennaSmile = ExtraOpponent(&g_assets.wennaSmile);
constexpr ScenePicture WennaDefeated = ExtraOpponent(&g_assets.wennaDefeated);

// The narration pages name the plain background and have no speaker. The last page leaves the
// background out and so falls back to the table, where the host opens the tournament. Skipped when
// a run starts again at a later match.
const ScenePage Opening[] = {
    {.background = PlainBack,
     .lines = {N_("ここはルメッセ。結界に閉ざされ、知る者も少ない世界。"),
               N_("人間も、妖怪や神々も、ゆるやかな秩序のもとで暮らしている。▼")},
     .lineDelayMs = 50},
    {.background = PlainBack,
     .lines = {N_("いま、人里を中心に、あるカードゲームが流行っている。"),
               N_("近ごろでは、里の商店街が大会を催すほどの人気ぶりだ。▼")},
     .lineDelayMs = 50},
    {.background = PlainBack,
     .lines = {N_("もとは、外の世界から迷い込んだ者たちの遊びだったという。"),
               N_("暇つぶしに始めた者から、またたく間に広まり、気がつけば"),
               N_("腕比べの場まで設けられていた。それが事の起こりである。▼")},
     .lineDelayMs = 50},
    {.background = PlainBack,
     .lines = {N_("今日の大会は、優勝賞品がとびきり豪華とあって、"), N_("大勢の人間や妖怪たちが参加を申し込んだ。"),
               N_("そして賞品目当てに、とある神社の巫女も名を連ねていた。▼")},
     .lineDelayMs = 50},
    {.background = PlainBack,
     .lines = {N_("彼女は予選を難なく勝ち抜き、準々決勝へと駒を進めた。▼")},
     .lineDelayMs = 50},
    {.speaker = N_("司会"),
     .lines = {N_("いよいよ本戦開幕です！　優勝賞品はなんと食券一年分！"),
               N_("選手の皆さん、どうぞ全力でがんばってください！▼")},
     .lineDelayMs = 50},
};

// The first page shows Sayane alone because Pelli's set is still loading behind it. The second
// page is prepared as soon as the set is in, and may use its portraits. The standing figure is not
// part of that set.
const ScenePage Round1Intro[] = {
    {.portraits = {SayaneNeutral},
     .speaker = "Sayane",
     .standingPicture = SayaneStanding,
     .lines = {N_("今日は私が勝たせてもらうわよ。さて、一回戦の相手は誰かしら？▼")}},
    {.portraits = {PelliNeutral, SayaneNeutral},
     .speaker = "Pelli",
     .standingPicture = OpponentFigure(&g_assets.pelliFigure),
     .lines = {N_("あたいの相手はあんたなの？　ふふん、こんなの楽勝だもんね！▼")}},
    {.portraits = {PelliNeutral, SayaneNeutral}, .speaker = "Sayane", .lines = {N_("……ええ、初戦は楽勝みたいね。▼")}},
};

// Played after a drawn match as well as a lost one, since RunStoryMode treats both alike. The same
// holds for the other three taunts.
const ScenePage Round1Taunt[] = {
    {.portraits = {PelliSmile, SayaneCry},
     .speaker = "Pelli",
     .lines = {N_("やったー、あたいの勝ち！"), N_("あんたなんて、ぜーんぜん大したことないね！▼")}},
};

// The portraits are repeated on each page because a page carries its whole picture list; only the
// speaker and the lines change.
const ScenePage Round1Won[] = {
    {.portraits = {PelliCry, SayaneSmile}, .speaker = "Pelli", .lines = {N_("ちぇっ、楽勝だと思ったのになー。▼")}},
    {.portraits = {PelliCry, SayaneSmile},
     .speaker = "Sayane",
     .lines = {N_("あんた、今までどうやって勝ってきたのよ？▼")}},
    {.portraits = {PelliCry, SayaneSmile},
     .speaker = "Pelli",
     .lines = {N_("相手をみーんな凍らせてやっただけだもん。▼")}},
    {.portraits = {PelliCry, SayaneSmile}, .speaker = "Sayane", .lines = {N_("審判、よっぽどぼんやりしてたのね……▼")}},
};

// Velka's pictures are loaded before this scene starts, so nothing is read behind its first page.
// She is still held back until the second page, where she answers Sayane's question.
const ScenePage Round2Intro[] = {
    {.portraits = {SayaneNeutral}, .speaker = "Sayane", .lines = {N_("さてと、二回戦の相手は……▼")}},
    {.portraits = {VelkaNeutral, SayaneNeutral},
     .speaker = "Velka",
     .standingPicture = OpponentFigure(&g_assets.velkaFigure),
     .lines = {N_("私だよ。やっぱりサヤネも出てたんだね。▼")}},
    {.portraits = {VelkaNeutral, SayaneAngry}, .speaker = "Sayane", .lines = {N_("食券は絶対に渡さないわよ！▼")}},
};

const ScenePage Round2Taunt[] = {
    {.portraits = {VelkaSmile, SayaneCry},
     .speaker = "Velka",
     .lines = {N_("残念だったね、サヤネ。悪いけど、優勝は私がもらうよ。▼")}},
};

const ScenePage Round2Won[] = {
    {.portraits = {VelkaExasperated, SayaneSmile}, .speaker = "Sayane", .lines = {N_("正義は必ず勝つのよ！▼")}},
    {.portraits = {VelkaExasperated, SayaneSmile},
     .speaker = "Velka",
     .lines = {N_("……やれやれ、調子がいいんだから。▼")}},
};

// The host speaks twice without portraits, so that the opponent is named on the second page before
// she is seen on the third. Her standing figure comes with her own first line, on the fourth.
const ScenePage FinalIntro[] = {
    {.speaker = N_("司会"),
     .lines = {N_("さあ、残るはあと二人！　これより決勝戦を始めます！"),
               N_("恩高神社の巫女、恩高サヤネ選手！　対するは……▼")}},
    {.speaker = N_("司会"), .lines = {N_("……ヴェルミア邸のメイド長、野空トミネ選手です！▼")}},
    {.portraits = {TomineNeutral, SayaneAngry},
     .speaker = "Sayane",
     .lines = {N_("なんであんたが出てるのよ？"), N_("ヴェルミア邸に食券なんて要らないじゃない！▼")}},
    {.portraits = {TomineNeutral, SayaneAngry},
     .speaker = "Tomine",
     .standingPicture = OpponentFigure(&g_assets.tomineFigure),
     .lines = {N_("お嬢様が、面白そうだから出てみなさい、と仰いまして……▼")}},
    {.portraits = {TomineNeutral, SayaneAngry},
     .speaker = "Sayane",
     .lines = {N_("上等じゃない。決勝で負けましたって報告させてあげるわ。▼")}},
};

const ScenePage FinalTaunt[] = {
    {.portraits = {TomineSmile, SayaneCry},
     .speaker = "Tomine",
     .lines = {N_("どうやら、わたくしの勝ちでございますね。"), N_("お嬢様へのよいお土産話ができました。▼")}},
};

const ScenePage FinalWon[] = {
    {.portraits = {TomineFluster, SayaneSmile},
     .speaker = "Tomine",
     .lines = {N_("お嬢様、まことに申し訳ございません……▼")}},
};

// The opponent stays out of sight for three pages and appears after the host has called her in.
// All her pictures are already loaded by then, including the standing figure of the fifth page.
const ScenePage ExtraIntro[] = {
    {.speaker = N_("司会"),
     .lines = {N_("さあ皆さん、お待ちかね！　本日のメインイベントです！"),
               N_("優勝者・恩高サヤネ選手に、初代チャンピオンが挑みます！▼")}},
    {.portraits = {SayaneSurprise},
     .speaker = "Sayane",
     .lines = {N_("えっ？　どういうこと？"), N_("まだ終わりじゃないの？▼")}},
    {.speaker = N_("司会"),
     .lines = {N_("それでは初代チャンピオン、湯原ウェンナ選手、"), N_("どうぞご入場ください！▼")}},
    {.portraits = {WennaNeutral, SayaneNeutral},
     .speaker = "Sayane",
     .lines = {N_("初代チャンピオンって……前の大会で優勝したの、あんたなの？▼")}},
    {.portraits = {WennaNeutral, SayaneNeutral},
     .speaker = "Wenna",
     .standingPicture = OpponentFigure(&g_assets.wennaFigure),
     .lines = {N_("そうだよ！　さあ、楽しく勝負しよっ！▼")}},
    {.portraits = {WennaNeutral, SayaneNeutral},
     .speaker = "Sayane",
     .lines = {N_("望むところよ！　その勝負、受けて立つわ！▼")}},
};

// The second page drops the opponent's portrait and leaves Sayane alone with the last word before
// the run ends.
const ScenePage ExtraTaunt[] = {
    {.portraits = {WennaSmile, SayaneCry},
     .speaker = "Wenna",
     .lines = {N_("わーい、わたしの勝ちだね！"), N_("食券も、わたしがもらっちゃうね！▼")}},
    {.portraits = {SayaneCry}, .speaker = "Sayane", .lines = {N_("うう……あと少しだったのに……▼")}},
};

// The last won scene: after it the loop in RunStoryMode has no row left, and the music changes for
// the ending.
const ScenePage ExtraWon[] = {
    {.portraits = {WennaDefeated, SayaneSmile},
     .speaker = "Sayane",
     .lines = {N_("これで文句なしの優勝よね！"), N_("食券一年分は私のものよ！▼")}},
};

// The first page lays three dots over one another at one place; the rest is
// told over the closing picture.
const ScenePage Ending[] = {
    {.background = PlainBack, .lines = {N_("………"), N_("……"), N_("…")}, .lineStep = 0, .lineDelayMs = 100},
    {.background = EndingPicture,
     .lines = {N_("こうしてサヤネは、見事に食券を手に入れた。"),
               N_("優勝のおかげで恩高神社の名も広く知られるようになり、"),
               N_("参拝客が増えて、お賽銭もずいぶんと集まったという。▼")},
     .lineDelayMs = 80},
    {.background = EndingPicture,
     .lines = {N_("神社が潤い、サヤネの懐もすっかり温かくなって、"),
               N_("次の満月の夜には、境内で宴会を開く予定なのだとか。▼")},
     .lineDelayMs = 80},
    {.background = EndingPicture, .lines = {N_("ルメッセは、今日も平和である……▼")}},
};

}  // namespace

// Each Scene refers to the pages of an array above, so those arrays must keep static lifetime. The
// extern declarations in the header give these constants external linkage; without that include
// they would be private to this source file.
const Scene SceneOpening = SceneOf(Opening);
const Scene SceneRound1Intro = SceneOf(Round1Intro);
const Scene SceneRound1Taunt = SceneOf(Round1Taunt);
const Scene SceneRound1Won = SceneOf(Round1Won);
const Scene SceneRound2Intro = SceneOf(Round2Intro);
const Scene SceneRound2Taunt = SceneOf(Round2Taunt);
const Scene SceneRound2Won = SceneOf(Round2Won);
const Scene SceneFinalIntro = SceneOf(FinalIntro);
const Scene SceneFinalTaunt = SceneOf(FinalTaunt);
const Scene SceneFinalWon = SceneOf(FinalWon);
const Scene SceneExtraIntro = SceneOf(ExtraIntro);
const Scene SceneExtraTaunt = SceneOf(ExtraTaunt);
const Scene SceneExtraWon = SceneOf(ExtraWon);
const Scene SceneEnding = SceneOf(Ending);

// The names are typed by hand and must be kept equal to the constants beside them. The size is
// fixed here and in the header: a fifteenth scene needs both changed, and a row taken out without
// lowering it would leave a last entry of null pointers.
const NamedScene kStoryScenes[14] = {
    {"SceneOpening", &SceneOpening},         {"SceneRound1Intro", &SceneRound1Intro},
    {"SceneRound1Taunt", &SceneRound1Taunt}, {"SceneRound1Won", &SceneRound1Won},
    {"SceneRound2Intro", &SceneRound2Intro}, {"SceneRound2Taunt", &SceneRound2Taunt},
    {"SceneRound2Won", &SceneRound2Won},     {"SceneFinalIntro", &SceneFinalIntro},
    {"SceneFinalTaunt", &SceneFinalTaunt},   {"SceneFinalWon", &SceneFinalWon},
    {"SceneExtraIntro", &SceneExtraIntro},   {"SceneExtraTaunt", &SceneExtraTaunt},
    {"SceneExtraWon", &SceneExtraWon},       {"SceneEnding", &SceneEnding},
};
