/*
 * Describes the screens and widgets to the type registry, pairing each type and its settable
 * members with string names, then does the same for the click handlers. The strings are separate
 * from the C++ identifiers, so renaming a member in code does not rename its entry. A derived type
 * names its base with Inherit and lists only the fields it adds. Bases registered here come before
 * the types that inherit from them.
 */
#include "game/screens/RegisterScreensContent.h"

#include "engine/content/TypeRegistry.h"
#include "framework/ui/ClickCallback.h"
#include "game/screens/Blick.h"
#include "game/screens/Coins.h"
#include "game/screens/GameProgressBarFill.h"
#include "game/screens/GameProgressBarWidthChange.h"
#include "game/screens/LevelText.h"
#include "game/screens/Lose.h"
#include "game/screens/Success.h"
#include "game/screens/CoinsPickUpAnimation.h"
#include "game/screens/FadeWith.h"
#include "game/screens/Game.h"
#include "game/economy/InGameCoinImage.h"
#include "game/screens/InfoText.h"
#include "game/screens/ProgressBarFill.h"
#include "game/screens/ProgressBarWidthChange.h"
#include "game/screens/Splash.h"
#include "game/screens/Start.h"
#include "game/screens/VideoStamp.h"

namespace lh {

void RegisterScreensContent(TypeRegistry& r) {
    // The class is abstract, so no object can be of exactly this type; the bars below are the
    // concrete ones.
    r.Component<IProgressBar>("IProgressBar");
    r.Component<ProgressBarFill>("ProgressBarFill");
    r.Component<ProgressBarWidthChange>("ProgressBarWidthChange")
        .Field("startWidth", &ProgressBarWidthChange::startWidth)
        .Field("endWidth", &ProgressBarWidthChange::endWidth);

    r.Component<IGameProgressBar>("IGameProgressBar").Field("animateTraslateShow", &IGameProgressBar::animateTraslateShow);
    r.Component<GameProgressBarFill>("GameProgressBarFill").Inherit<IGameProgressBar>();
    // Declares its own startWidth and endWidth and is not derived from ProgressBarWidthChange, so
    // the two fields are listed again here.
    r.Component<GameProgressBarWidthChange>("GameProgressBarWidthChange")
        .Inherit<IGameProgressBar>()
        .Field("startWidth", &GameProgressBarWidthChange::startWidth)
        .Field("endWidth", &GameProgressBarWidthChange::endWidth);

    r.Component<VideoStamp>("VideoStamp")
        .Inherit<CanvasElement>()
        .Field("background", &VideoStamp::background)
        .Field("stamp", &VideoStamp::stamp);
    r.Component<VideoSuccess>("VideoSuccess").Inherit<VideoStamp>();
    r.Component<VideoLose>("VideoLose").Inherit<VideoStamp>();

    // The text component has no entry because InfoText looks it up on its own object in OnCreate.
    r.Component<InfoText>("InfoText").Field("TranslateOffset", &InfoText::TranslateOffset);
    r.Component<InGameCoinImage>("InGameCoinImage");
    // Only the object references are listed. The scatter distance and times are static members
    // shared by all instances, and the current destination is overwritten by each run.
    r.Component<CoinsPickUpAnimation>("CoinsPickUpAnimation")
        .Inherit<CanvasElement>()
        .Field("coinHolder", &CoinsPickUpAnimation::coinHolder)
        .Field("coins", &CoinsPickUpAnimation::coins)
        .Field("coinsMoveTo", &CoinsPickUpAnimation::coinsMoveTo);

    r.Component<Splash>("Splash")
        .Inherit<CanvasElement>()
        .Field("background", &Splash::background)
        .Field("fadeInTime", &Splash::fadeInTime)
        .Field("fadeOutTime", &Splash::fadeOutTime);
    r.Component<ResultScreen>("ResultScreen")
        .Inherit<CanvasElement>()
        .Field("background", &ResultScreen::background)
        .Field("holder", &ResultScreen::holder)
        .Field("infoLayoutGroup", &ResultScreen::infoLayoutGroup)
        .Field("rewardText", &ResultScreen::rewardText);
    r.Component<Success>("Success").Inherit<ResultScreen>();
    r.Component<Lose>("Lose").Inherit<ResultScreen>();
    r.Component<LevelText>("LevelText")
        .Field("withLevelPrefix", &LevelText::withLevelPrefix)
        .Field("isCaps", &LevelText::isCaps);
    // Coins::Holder is registered as a record, not a component, ahead of the Coins entry that has
    // a holder field.
    r.Record<Coins::Holder>("CoinsHolder").Field("holder", &Coins::Holder::holder);
    r.Component<Coins>("Coins")
        .Inherit<CanvasElement>()
        .Field("holder", &Coins::holder)
        .Field("text", &Coins::text)
        .Field("coinImage", &Coins::coinImage);
    r.Component<Start>("Start").Inherit<CanvasElement>();
    r.Component<Game>("Game").Inherit<CanvasElement>();
    r.Component<Blick>("Blick")
        .Field("fromX", &Blick::fromX)
        .Field("toX", &Blick::toX)
        .Field("time", &Blick::time)
        .Field("startDelay", &Blick::startDelay)
        .Field("delay", &Blick::delay);

    // The share is left out because OnCreate overwrites it with the graphic's own fade.
    r.Component<FadeWith>("FadeWith").Field("source", &FadeWith::source);

    // Each name is the class, a dot and the method. Success and Lose register separate handlers,
    // since ResultScreen has none to share.
    ClickActions::Register<Start>("Start.Click_StartGame", &Start::Click_StartGame);
    ClickActions::Register<Start>("Start.Click_ShowPopUpSettings", &Start::Click_ShowPopUpSettings);
    ClickActions::Register<Game>("Game.Click_Replay", &Game::Click_Replay);
    ClickActions::Register<Success>("Success.Click_Next", &Success::Click_Next);
    ClickActions::Register<Lose>("Lose.Click_Replay", &Lose::Click_Replay);
}

}  // namespace lh
