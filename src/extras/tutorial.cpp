// The tutorial: 24 illustrated pages told by Tomine, with screenshots of the
// match screens. The pages are the same records as the story's scenes.
#include "extras/tutorial.h"

#include "app/assets.h"
#include "app/colours.h"
#include "app/language.h"
#include "app/modes.h"
#include "platform/platform.h"

// Requested in this order; キャプチャ4 (the CPU's turn) is loaded with the
// others but no page shows it.
const char* const TutorialShotFiles[6] = {
    "media/キャプチャ2.png", "media/キャプチャ3.png", "media/キャプチャ4.png",
    "media/キャプチャ5.png", "media/キャプチャ6.png", "media/キャプチャ7.png",
};

namespace {

const int* const Neutral = &g_assets.tomineNeutral;
const int* const Neutral2 = &g_assets.tomineNeutral2;

constexpr ScenePicture NoShot = {};
constexpr ScenePicture Shot2 = Screenshot(&g_assets.tutorialShots[0]);  // the player's turn
constexpr ScenePicture Shot3 = Screenshot(&g_assets.tutorialShots[1]);  // the answer to 276
constexpr ScenePicture Shot5 = Screenshot(&g_assets.tutorialShots[3]);  // the secret entry
constexpr ScenePicture Shot6 = Screenshot(&g_assets.tutorialShots[4]);  // HIGH&LOW
constexpr ScenePicture Shot7 = Screenshot(&g_assets.tutorialShots[5]);  // slash

// The three opening pages: dark lines on the room, one every 30 pixels down
// the screen, the later pages added below the first.
ScenePage OpeningPage(bool continues, int lineY, int delayMs, const char* a, const char* b = nullptr,
                      const char* c = nullptr) {
    ScenePage page;
    page.continues = continues;
    page.background = &g_assets.tutorialBack;
    page.textBoxX = NoTextBox;
    page.lines[0] = a;
    page.lines[1] = b;
    page.lines[2] = c;
    page.lineX = 20;
    page.lineY = lineY;
    page.colour = &ColorDarkText;
    page.lineDelayMs = delayMs;
    return page;
}

// Tomine's pages: her portrait at the right, the text bar below, and a
// screenshot at the top left where there is one.
ScenePage GuidePage(const int* face, ScenePicture shot, int delayMs, const char* a, const char* b = nullptr,
                    const char* c = nullptr) {
    ScenePage page;
    page.background = &g_assets.tutorialBack;
    page.portraits[0] = Guide(face);
    page.standingPicture = shot;
    page.lines[0] = a;
    page.lines[1] = b;
    page.lines[2] = c;
    page.lineDelayMs = delayMs;
    return page;
}

// Her first page: her full figure instead of a screenshot, the bar at x 30.
ScenePage FirstGuidePage(const int* face, int delayMs, const char* a, const char* b) {
    ScenePage page = GuidePage(face, GuideFigure(&g_assets.tomineFigure), delayMs, a, b);
    page.textBoxX = 30;
    return page;
}

// clang-format off
const ScenePage TutorialPages[] = {
    // 1
    OpeningPage(false, 90, 0,
              N_("チュートリアルへようこそ！▼")),
    // 2
    OpeningPage(true, 120, 10,
              N_("文章でつらつらと書いていってもよいのですが、"),
              N_("流石に、見る気がしないであろうと思ったので"),
              N_("本編にも登場していただくTomineさんにご登場願いました▼")),
    // 3
    OpeningPage(true, 210, 0,
              N_("それでは、チュートリアルスタートです▼")),
    // 4
    FirstGuidePage(Neutral, 10,
              N_("あなたがこのゲームの操作方法を詳しく教えてほしい"),
              N_("と仰っていた方ですね▼")),
    // 5
    GuidePage(Neutral, NoShot, 0,
              N_("まずはこのゲームについての大まかな解説をいたします▼")),
    // 6
    GuidePage(Neutral, NoShot, 10,
              N_("本ゲーム「Keldrum(vs.CPU)」は互いに数字を設定し、"),
              N_("相手と交互に相手の数字を当てあって、"),
              N_("どちらが先に当てられるかを競うゲームです▼")),
    // 7
    GuidePage(Neutral2, NoShot, 10,
              N_("次に画面構成の説明を致します"),
              N_("右図をご覧ください▼")),
    // 8
    GuidePage(Neutral2, Shot5, 10,
              N_("この画面はどのモードを選んでも始めに出てくる画面です。"),
              N_("自分の数字を決める画面なので、適当に３つ入力して下さい。"),
              N_("対CPU戦ですのでどの数字を選んでも勝率は変わりません▼")),
    // 9
    GuidePage(Neutral2, Shot2, 0,
              N_("その後表示されるこの画面が本ゲームの基本画面となります。▼")),
    // 10
    GuidePage(Neutral2, Shot2, 0,
              N_("それでは、数字を三回押して相手の数字を当ててみましょう▼")),
    // 11
    GuidePage(Neutral2, Shot3, 0,
              N_("１、２秒だけこの画面が表示されます。"),
              N_("これは、「あなたが２７６とコールした結果、"),
              N_("判定が1EAT-0BITEだった」という意味です▼")),
    // 12
    GuidePage(Neutral2, Shot3, 0,
              N_("コールというのは相手の三桁の数字と思う数字を言い当てる行動です。"),
              N_("判定が1EAT-0BITEだったというのは「あなたが宣言した数字の内、"),
              N_("一つは桁も数も合っている」という意味です▼")),
    // 13
    GuidePage(Neutral2, NoShot, 0,
              N_("例えば、相手の数字が123で、コールした数が513なら"),
              N_("判定は1EAT-1BITEとなります。"),
              N_("このようにBITEは数字のみが合っていて桁が違うという意味です▼")),
    // 14
    GuidePage(Neutral2, NoShot, 0,
              N_("もう一つ例を挙げます。"),
              N_("相手の数字が456でコールした数が456なら"),
              N_("3EAT-0BITEとなりコールした側の勝利となります▼")),
    // 15
    GuidePage(Neutral2, Shot2, 0,
              N_("次は、さっきスルーした数字の下のボタンについてです。"),
              N_("まずは左側の「HIGH&LOW」と書いてある方を押してみます▼ 。")),
    // 16
    GuidePage(Neutral2, Shot6, 0,
              N_("「HIGH LOW HIGH」と表示されました。"),
              N_("LOWは0～4、HIGHは5～9の数を表しています。"),
              N_("これは相手の左側と右側の数が5～9、真ん中の数が0～4という意味です▼")),
    // 17
    GuidePage(Neutral2, Shot2, 0,
              N_("次に右側の「Slash」と書いてあるボタンを押してみます▼")),
    // 18
    GuidePage(Neutral, Shot7, 0,
              N_("「slash 6」と表示されました。"),
              N_("slashは相手の数の最大値-最小値です。 "),
              N_("決して、端の数-もう片方の端の数、という意味では御座いません▼ ")),
    // 19
    GuidePage(Neutral, Shot7, 0,
              N_("言い忘れましたが、下に出ている残りコイン＊枚（本編では札）というのは、"),
              N_("HIGH&LOWやslashを使うのにはコインを２０枚（札を２枚）消費します。"),
              N_("使わないことを前提としているので使わないほうが楽しめるかもしれません▼")),
    // 20
    GuidePage(Neutral, Shot7, 0,
              N_("ここまでで、対戦(クラシック)の方は問題なくプレイできます。"),
              N_("後は本編特有の話です▼")),
    // 21
    GuidePage(Neutral, NoShot, 0,
              N_("本編では自キャラ(Sayane)を含め、すべてのキャラが一つずつ"),
              N_("固有コマンドというというものを一試合に一度だけ"),
              N_("使用することができます▼")),
    // 22
    GuidePage(Neutral2, NoShot, 0,
              N_("例えば、Sayaneは「Starveil」というコマンドを使えます"),
              N_("これは相手の数字に使われていない数５個を知ることができます。"),
              N_("ただし、特定条件を満たさないと使うことができません▼")),
    // 23
    GuidePage(Neutral2, NoShot, 0,
              N_("あとはプレイの楽しみが減るので敢えて伝えません。"),
              N_("御自分で敵キャラの能力をお確かめになってください▼")),
    // 24
    GuidePage(Neutral2, NoShot, 0,
              N_("これで、チュートリアルは終了です。"),
              N_("作者の駄文に付き合っていただき有難うございました▼")),
};
// clang-format on

}  // namespace

const Scene TutorialScene = SceneOf(TutorialPages);

ScreenResult RunTutorial() {
    if (g_tutorialShotsLoaded == 0) {
        // Read now; each decoded ahead of its page (see PlayScene).
        SetAsyncLoading(1);
        SetDeferredDecoding(1);
        for (int i = 0; i < 6; ++i) LoadPictureInto(&g_assets.tutorialShots[i], TutorialShotFiles[i]);
        SetDeferredDecoding(0);
        SetAsyncLoading(0);
        g_tutorialShotsLoaded = 1;
    }
    HandleList shots = {};
    for (int handle : g_assets.tutorialShots) shots.handles[shots.count++] = handle;
    RunLoadingScreen(&shots, g_assets.plainBack);

    PlaySoundHandle(g_assets.tutorialMusic, PlayLooped, 1);
    // On Escape the music plays on: the main loop stops it.
    if (PlayScene(TutorialScene, -1) == ScreenBackedOut) return ScreenBackedOut;
    StopSound(g_assets.tutorialMusic);
    return ScreenDone;
}
