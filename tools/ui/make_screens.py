#!/usr/bin/env python3
# Writes the screens canvas (content/resources/Screens.json) and the pooled UI templates. The
# layout is a portrait 1080x1920 reference fitted by width; every screen keeps its controls inside
# a safe area 6 % from the top and bottom edges. Run it after changing the layout; commit its output.
import os
import json
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "resources")
FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
INK = "#2E3250"; CREAM = "#FAF6EE"; MINT = "#5ED6A0"; MINT_D = "#36A77A"; CORAL = "#FF7A59"; CORAL_D = "#D0533A"
GOLD = "#FFD23F"; VIOLET = "#8E6CEF"; WHITE = "#FFFFFF"; SKY = "#4A90E2"
HUD = [46/255, 50/255, 80/255, 0.55]; TRACK = [46/255, 50/255, 80/255, 0.35]

def R(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}
STRETCH = R((0, 0), (1, 1), size=(0, 0))
SAFE = R((0, 0.06), (1, 0.94), size=(0, 0))

def O(name, rect=None, comps=None, kids=None, active=None, rot=None):
    o = {"name": name, "layer": "UI", "rect": rect or R()}
    if active is not None: o["active"] = active
    if rot is not None: o["transform"] = {"rotation": [0, 0, rot]}
    if comps: o["components"] = comps
    if kids: o["children"] = kids
    return o
def img(sprite=None, color=WHITE, ray=False, **kw):
    c = {"type": "Image", "color": color, "raycastTarget": ray}
    if sprite: c["sprite"] = sprite
    if sprite in ("Ui.Panel", "Ui.Pill", "Ui.Shadow"): c["imageType"] = "Sliced"
    c.update(kw); return c
def txt(text, size, color=WHITE, align="MiddleCenter"):
    return {"type": "Text", "text": text, "fontSize": size, "color": color, "alignment": align,
            "raycastTarget": False, "fontFile": FONT}
def P(path): return "Screens/" + path

def shadowed_button(name, path, size, face, shade, icon, icon_size, method, extra_kids=()):
    # The button's own (clear) image catches the tap; the face sinks onto its shade when pressed.
    w, h = size
    face_kids = [O("Icon", R(size=(icon_size, icon_size)), [img(icon, WHITE)])] + list(extra_kids)
    return O(name, None, [img(None, [1, 1, 1, 0], ray=True),
                          {"type": "ButtonPress", "target": P(path + "/Face"), "offset": [0, 14],
                           "onClick": [{"target": P(method[0]), "method": method[1]}]}],
             [O("Shade", R(pos=(0, -4), size=(w, h)), [img("Ui.Pill", shade)]),
              O("Face", R(pos=(0, 14), size=(w, h)), [img("Ui.Pill", face)], face_kids)]), (w, h + 20)

def round_button(name, path, icon, method, color=WHITE, icon_color=INK):
    return O(name, None, [img("Ui.Circle", [0, 0, 0, 0.18], ray=True),
                          {"type": "ButtonScale", "target": P(path + "/Face"),
                           "onClick": [{"target": P(method[0]), "method": method[1]}]}],
             [O("Face", R(pos=(0, 6), size=(150, 150)), [img("Ui.Circle", color)],
                [O("Icon", R(size=(92, 92)), [img(icon, icon_color)])])])

def placed(o, rect):
    o["rect"] = rect; return o

# --- Game: the in-game HUD
# The countdown itself is the time tab's bar (its own template, shown over this screen); the
# warning sign sits at the bar's left end, anchored like the bar to the top of the screen.
game = O("Game", STRETCH, [{"type": "Game"}], [
    O("Warning", R((0.5, 1), pos=(-338, -562), size=(96, 96)), [img("Icon.Warning", WHITE), {"type": "TimeElapseWarning"}]),
    O("Safe", SAFE, None, [
    placed(round_button("GameReplayButton", "Game/Safe/GameReplayButton", "Icon.Replay", ("Game", "Game.Click_Replay")),
           R((0, 1), pos=(40, 0), size=(150, 156), pivot=(0, 1))),
    O("LevelPill", R((0.5, 1), pos=(0, -4), size=(360, 92), pivot=(0.5, 1)), [img("Ui.Pill", HUD)],
      [O("LevelText", R((0, 0), (1, 1), size=(0, 0)), [txt("LEVEL 1", 52), {"type": "LevelText"}])]),
    O("Progress", R((0.5, 1), pos=(-20, -116), size=(480, 40), pivot=(0.5, 1)), [img("Ui.Pill", TRACK)],
      [O("Fill", R((0, 0), (1, 1), size=(0, 0)),
         [img("Ui.BarFill", MINT, imageType="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=0),
          {"type": "GameProgressBarFill"}])]),
])])

# --- Start: level title, settings, play
play, play_size = shadowed_button("PlayButton", "Start/Safe/PlayButton", (560, 200), MINT, MINT_D, "Icon.Play", 120,
                                  ("Start", "Start.Click_StartGame"),
                                  [O("Blick", R(size=(96, 180)), [img("Ui.Streak", [1, 1, 1, 0.35]),
                                                                  {"type": "Blick", "fromX": -200, "toX": 200, "time": 0.45,
                                                                   "startDelay": 0.6, "delay": 1.8}])])
start = O("Start", STRETCH, [{"type": "Start"}], [O("Safe", SAFE, None, [
    placed(round_button("SettingsButton", "Start/Safe/SettingsButton", "Icon.Sliders", ("Start", "Start.Click_ShowPopUpSettings")),
           R((0, 1), pos=(40, 0), size=(150, 156), pivot=(0, 1))),
    O("Title", R((0.5, 1), pos=(0, -176), size=(500, 130), pivot=(0.5, 1)), [img("Ui.Pill", HUD)],
      [O("Text", R((0, 0), (1, 1), size=(0, 0)), [txt("LEVEL 1", 80), {"type": "LevelText"}])]),
    # Low, under the thumb, below the upgrade cards.
    placed(play, R((0.5, 0), pos=(0, 90), size=play_size, pivot=(0.5, 0))),
])])

def result(name, kind, face, shade, icon, method, title_color):
    path = name + "/Holder"
    btn, bsize = shadowed_button(kind, path + "/" + kind, (520, 180), face, shade, icon, 110, (name, method))
    return O(name, STRETCH, [{"type": name, "showTime": 0.25, "background": P(name + "/Dim"), "holder": P(path),
                              "infoLayoutGroup": P(path + "/Reward"), "rewardText": P(path + "/Reward/Amount")}], [
        O("Dim", STRETCH, [img(None, [0.08, 0.09, 0.16, 0.0]), {"type": "Base"}]),
        O("Holder", R(pos=(0, -40), size=(860, 860)), [{"type": "Base"}], [
            O("Shadow", R(pos=(0, -18), size=(900, 900)), [img("Ui.Shadow", [0, 0, 0, 0.35])]),
            O("Panel", R(size=(860, 860)), [img("Ui.Panel", CREAM)]),
            O("Title", R(pos=(0, 190), size=(760, 130)), [txt("LEVEL 1", 92, title_color), {"type": "LevelText"}]),
            O("Reward", R(pos=(0, -10), size=(600, 140)), [{"type": "BaseHorizontalLayoutGroup", "spacing": 24,
                                                           "elements": [P(path + "/Reward/Coin"), P(path + "/Reward/Amount")]}],
              [O("Coin", R(size=(120, 120)), [img("Icon.Coin", WHITE), {"type": "Base"}]),
               O("Amount", R(size=(300, 130)), [txt("+0", 100, INK), {"type": "Base"}])]),
            placed(btn, R(pos=(0, -250), size=bsize)),
        ])])

success = result("Success", "NextButton", MINT, MINT_D, "Icon.Next", "Success.Click_Next", MINT_D)
lose = result("Lose", "LoseReplayButton", CORAL, CORAL_D, "Icon.Replay", "Lose.Click_Replay", CORAL_D)

def stamp(name, glow, circle, icon, rot):
    return O(name, STRETCH, [{"type": name, "showTime": 0.7, "background": P(name + "/Glow"), "stamp": P(name + "/Stamp")}], [
        O("Glow", R(pos=(0, 500), size=(620, 620)), [img("Ui.Glow", glow), {"type": "Base"}]),
        O("Stamp", R(pos=(0, 480), size=(300, 300)), [{"type": "Base"}], [
            O("Ring", R(size=(300, 300)), [img("Ui.Circle", WHITE)]),
            O("Disc", R(size=(262, 262)), [img("Ui.Circle", circle)]),
            O("Icon", R(size=(170, 170)), [img(icon, WHITE)], rot=rot)])])

video_success = stamp("VideoSuccess", [1, 0.82, 0.25, 0.7], GOLD, "Icon.Star", -8)
video_lose = stamp("VideoLose", [1, 0.48, 0.35, 0.55], CORAL, "Icon.Clock", 10)

coins = O("Coins", STRETCH, [{"type": "Coins", "holder": {"holder": P("Coins/Safe/Pill")}, "text": P("Coins/Safe/Pill"),
                              "coinImage": P("Coins/Safe/Pill/Coin")}], [O("Safe", SAFE, None, [
    O("Pill", R((1, 1), pos=(-40, -24), size=(290, 108), pivot=(1, 1)), [img("Ui.Pill", HUD),
        {"type": "ResizableTextHolder", "additionalSize": 190, "text": P("Coins/Safe/Pill/Amount")}], [
        O("Coin", R((0, 0.5), pos=(54, 0), size=(96, 96)), [img("Icon.Coin", WHITE)]),
        O("Amount", R((0, 0), (1, 1), pos=(50, 0), size=(-130, 0)), [txt("0", 58, WHITE, "MiddleCenter")])])])])

burst = O("CoinsPickUpAnimation", STRETCH, [{"type": "CoinsPickUpAnimation", "coinHolder": P("CoinsPickUpAnimation/From"),
                                              "coins": [P("CoinsPickUpAnimation/From/Coin%d" % i) for i in range(8)],
                                              "coinsMoveTo": P("Coins/Safe/Pill/Coin")}],
          [O("From", R(size=(10, 10)), [{"type": "Base"}], [O("Coin%d" % i, R(size=(90, 90)), [img("Icon.Coin", WHITE), {"type": "Base"}]) for i in range(8)])])

splash = O("Splash", STRETCH, [{"type": "Splash", "background": P("Splash/Cover"), "fadeInTime": 0.35, "fadeOutTime": 0.5}], [
    O("Cover", STRETCH, [img("Ui.SplashGradient", WHITE, ray=True), {"type": "Base"}], [
        O("Badge", R(pos=(0, 80), size=(420, 420)), [img("Ui.Circle", [1, 1, 1, 0.16]), {"type": "FadeWith", "source": P("Splash/Cover")}], [
            O("Hand", R(size=(300, 300)), [img("Icon.Hand", WHITE), {"type": "FadeWith", "source": P("Splash/Cover")}])])])])

root = {"name": "Screens", "layer": "UI", "rect": STRETCH,
        "components": [{"type": "Canvas", "renderMode": "ScreenSpace", "scaleMode": "ScaleWithScreenSize",
                        "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0, "sortingOrder": 10},
                       {"type": "CanvasManager"}],
        # The upgrade and time tabs, the settings menu and pop-up and the developer panel are
        # templates of their own, placed here so that they draw in this order.
        "children": [game, start,
                     {"name": "TimeTab", "template": "TimeTab"},
                     {"name": "UpgradesTab", "template": "UpgradesTab"},
                     {"name": "Settings", "template": "Settings"},
                     success, lose, video_success, video_lose, coins, burst,
                     {"name": "SettingsPopUp", "template": "SettingsPopUp"},
                     splash,
                     {"name": "DevPanel", "template": "DevPanel"}]}
with open(OUT + "/Screens.json", "w") as f:
    json.dump({"template": "Screens", "object": root}, f, indent=1)
    f.write("\n")

# Pooled elements.
with open(OUT + "/InfoText.json", "w") as f:
    json.dump({"template": "InfoText", "object": O("InfoText", R(size=(240, 110)), [txt("+1", 72, WHITE), {"type": "InfoText"}])}, f, indent=1)
    f.write("\n")
with open(OUT + "/InGameCoinImage.json", "w") as f:
    json.dump({"template": "InGameCoinImage", "object": O("InGameCoinImage", R(size=(90, 90)), [img("Icon.Coin", WHITE), {"type": "InGameCoinImage"}])}, f, indent=1)
    f.write("\n")
print("ok")
