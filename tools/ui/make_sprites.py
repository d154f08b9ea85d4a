#!/usr/bin/env python3
# Writes the UI's procedural sprites (panels, bars, icons drawn from shapes) into
# content/resources/ as Sprite assets. Run it after changing a shape; commit its output.
import json, math, os
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "resources")

def rect(cx, cy, w, h, r=0, color=None, **kw):
    s = {"type": "Rect", "center": [cx, cy], "size": [w, h], "cornerRadius": r}
    if color: s["color"] = color
    s.update(kw); return s
def ell(cx, cy, w, h=None, color=None, **kw):
    s = {"type": "Ellipse", "center": [cx, cy], "size": [w, h if h is not None else w]}
    if color: s["color"] = color
    s.update(kw); return s
def ring(cx, cy, d, t, color=None, **kw):
    s = {"type": "Ring", "center": [cx, cy], "size": [d, d], "thickness": t}
    if color: s["color"] = color
    s.update(kw); return s
def seg(a, b, t, color=None):
    s = {"type": "Segment", "from": list(a), "to": list(b), "thickness": t}
    if color: s["color"] = color
    return s
def tri(cx, cy, w, h, rot=0, color=None):
    s = {"type": "Triangle", "center": [cx, cy], "size": [w, h], "rotation": rot}
    if color: s["color"] = color
    return s
def arc(cx, cy, r, a0, a1, t, n=24, color=None):
    out = []
    for i in range(n):
        p0 = math.radians(a0 + (a1 - a0) * i / n); p1 = math.radians(a0 + (a1 - a0) * (i + 1) / n)
        out.append(seg((round(cx + r*math.cos(p0), 2), round(cy + r*math.sin(p0), 2)),
                       (round(cx + r*math.cos(p1), 2), round(cy + r*math.sin(p1), 2)), t, color))
    return out

def sprite(name, w, h, shapes, border=None):
    f = {"size": [w, h], "shapes": shapes}
    if border: f["border"] = border
    with open(os.path.join(OUT, name + ".json"), "w") as fh:
        json.dump({"asset": "Sprite", "name": name, "fields": f}, fh, indent=1)
        fh.write("\n")

# Panels: white, tinted by the image colour; nine-sliced by the corner radius.
sprite("Ui.Panel", 128, 128, [rect(64, 64, 128, 128, 48)], [50, 50, 50, 50])
sprite("Ui.Pill", 128, 128, [rect(64, 64, 128, 128, 62)], [63, 63, 63, 63])
sprite("Ui.Circle", 256, 256, [ell(128, 128, 254)])
# A soft shadow that stretches: the rounded box blurred over 24 pixels.
sprite("Ui.Shadow", 192, 192, [rect(96, 96, 136, 136, 52, feather=26, color=[1, 1, 1, 0.9])], [80, 80, 80, 80])
sprite("Ui.Glow", 256, 256, [ell(128, 128, 180, feather=70)])
# The splash cover: violet at the top to teal at the bottom.
sprite("Ui.SplashGradient", 16, 256, [rect(8, 128, 16, 256, 0, color="#3FB8C9", gradient=True,
                                           gradientColor="#8E6CEF", gradientAngle=90)])
# Bars: painted at their drawn size so that a partial fill keeps its round left end.
sprite("Ui.BarFill", 480, 40, [rect(240, 20, 480, 40, 19)])
# A light streak for the play button: soft, slanted.
sprite("Ui.Streak", 96, 192, [rect(48, 96, 34, 210, 0, rotation=-18, feather=10, color=[1, 1, 1, 1])])

# Icons (white unless they carry their own colours), 128 px.
sprite("Icon.Play", 128, 128, [tri(70, 64, 96, 88, rot=-90)])
sprite("Icon.Next", 128, 128, [seg((22, 64), (100, 64), 18), seg((70, 96), (104, 64), 18), seg((70, 32), (104, 64), 18)])
# A counter-clockwise arc with its head at the top right, pointing on along the turn.
sprite("Icon.Replay", 128, 128, arc(64, 64, 40, 70, 340, 16) +
       [tri(92, 96, 46, 38, rot=-118)])
sprite("Icon.Coin", 128, 128, [ell(64, 60, 120, color="#D9A21B"), ell(64, 68, 120, color="#FFD23F"),
                               ring(64, 68, 86, 8, color="#F2B724"),
                               rect(64, 68, 14, 44, 6, color="#F2B724"),
                               ell(42, 96, 22, 12, color=[1, 1, 1, 0.75], rotation=30)])
# Sliders: the settings pop-up (the folding menu has the gear).
sprite("Icon.Sliders", 128, 128, [seg((22, 96), (106, 96), 12), seg((22, 64), (106, 64), 12), seg((22, 32), (106, 32), 12),
                                  ell(46, 96, 34), ell(84, 64, 34), ell(58, 32, 34)])
sprite("Icon.Clock", 128, 128, [ring(64, 64, 112, 14), seg((64, 64), (64, 96), 12), seg((64, 64), (88, 52), 12)])
# A five-pointed star: five spikes from an inner pentagon (a disc stands in for it) out to R.
star = []
R, r = 58.0, 58.0 * 0.382
base_d = r * math.cos(math.radians(36))
for i in range(5):
    a = 90 + i * 72
    d = (base_d + R) / 2
    cx = 64 + d * math.cos(math.radians(a)); cy = 62 + d * math.sin(math.radians(a))
    star.append(tri(round(cx, 2), round(cy, 2), round(2 * r * math.sin(math.radians(36)) + 4, 2), round(R - base_d, 2), rot=a - 90))
star.append(ell(64, 62, 2 * r + 2))
sprite("Icon.Star", 128, 128, star)
sprite("Icon.Check", 128, 128, [seg((26, 66), (52, 38), 20), seg((52, 38), (102, 92), 20)])
sprite("Icon.Warning", 128, 128, [ell(64, 64, 124, color="#E84545"), rect(64, 76, 20, 52, 10, color="#FFFFFF"),
                                  ell(64, 36, 22, color="#FFFFFF")])
# The splash's hand: a palm and four fingers with a thumb.
hand = [rect(64, 50, 64, 62, 22)]
for x, top in ((40, 118), (57, 124), (74, 122), (91, 112)):
    hand.append(rect(x, (top + 60) / 2, 16, top - 60, 8))
hand.append(rect(30, 52, 16, 46, 8, rotation=35))
sprite("Icon.Hand", 128, 128, hand)
print("ok")
