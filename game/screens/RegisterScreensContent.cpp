#include "game/screens/RegisterScreensContent.h"

#include "engine/content/TypeRegistry.h"
#include "framework/ui/ClickCallback.h"
#include "game/screens/Blick.h"
#include "game/screens/CoinsPickUpAnimation.h"
#include "game/screens/Game.h"
#include "game/screens/InGameCoinImage.h"
#include "game/screens/InfoText.h"
#include "game/screens/ProgressBarFill.h"
#include "game/screens/ProgressBarWidthChange.h"
#include "game/screens/Splash.h"
#include "game/screens/Start.h"
#include "game/screens/VideoStamp.h"

namespace lh {

void RegisterScreensContent(TypeRegistry& r) {
    r.Component<IProgressBar>("IProgressBar");
    r.Component<ProgressBarFill>("ProgressBarFill");
    r.Component<ProgressBarWidthChange>("ProgressBarWidthChange")
        .Field("startWidth", &ProgressBarWidthChange::startWidth)
        .Field("endWidth", &ProgressBarWidthChange::endWidth);

    r.Component<VideoStamp>("VideoStamp")
        .Inherit<CanvasElement>()
        .Field("background", &VideoStamp::background)
        .Field("stamp", &VideoStamp::stamp);
    r.Component<VideoSuccess>("VideoSuccess").Inherit<VideoStamp>();
    r.Component<VideoLose>("VideoLose").Inherit<VideoStamp>();

    r.Component<InfoText>("InfoText").Field("TranslateOffset", &InfoText::TranslateOffset);
    r.Component<InGameCoinImage>("InGameCoinImage");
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
    r.Component<Start>("Start").Inherit<CanvasElement>();
    r.Component<Game>("Game").Inherit<CanvasElement>();
    r.Component<Blick>("Blick")
        .Field("fromX", &Blick::fromX)
        .Field("toX", &Blick::toX)
        .Field("time", &Blick::time)
        .Field("startDelay", &Blick::startDelay)
        .Field("delay", &Blick::delay);

    ClickActions::Register<Start>("Start.Click_StartGame", &Start::Click_StartGame);
    ClickActions::Register<Start>("Start.Click_ShowPopUpSettings", &Start::Click_ShowPopUpSettings);
    ClickActions::Register<Game>("Game.Click_Replay", &Game::Click_Replay);
}

}  // namespace lh
