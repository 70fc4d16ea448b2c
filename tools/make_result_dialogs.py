#!/usr/bin/env python3
"""Lays out the result screens and the coin pieces as content: the win and fail dialogs
(content/Dialogs/DialogWin.json, DialogFail.json, with the pointer's swing WinPointer.json and the
reward part's entrance WinEntrance.json), the coin label placed in every level
(content/UI/CoinLabel.json) and the payout's coin-fly effect on the surviving object
(content/DontDestroy/CoinManager.json, CoinFly.json). Positions are reference pixels of the
1080x1920 canvas.

    python3 tools/make_result_dialogs.py
"""

import json
import math
import os

C = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
INK=[0.11,0.16,0.4,1]; WHITE=[1,1,1,1]; GREEN=[0.2,0.75,0.42,1]; BLUE=[0.26,0.5,0.95,1]; GOLD=[1,0.71,0.18,1]
def rt(amin=(0.5,0.5), amax=None, pivot=(0.5,0.5), pos=(0,0), size=(100,100)):
    return {"type":"RectTransform","anchorMin":list(amin),"anchorMax":list(amax or amin),"pivot":list(pivot),"anchoredPosition":list(pos),"sizeDelta":list(size)}
def fill(): return rt((0,0),(1,1),(0.5,0.5),(0,0),(0,0))
def img(sprite=None, color=None, ray=False, **kw):
    d={"type":"Image"}
    if sprite: d["sprite"]=sprite
    if color: d["color"]=color
    if not ray: d["raycastTarget"]=False
    d.update(kw); return d
def text(t, size, color, outline=None, **kw):
    d={"type":"Text","text":t,"fontSize":size,"color":color}
    if outline: d["outlineColor"]=outline[0]; d["outlineWidth"]=outline[1]
    d.update(kw); return d
def obj(name, comps, children=None, active=True):
    o={"name":name}
    if not active: o["active"]=False
    o["components"]=comps
    if children: o["children"]=children
    return o

# Win dialog.
mult=[2,3,5,8,5,3,2]
seg_colors=[[0.42,0.72,0.98,1],[0.36,0.8,0.62,1],[1,0.76,0.3,1],[1,0.45,0.35,1],[1,0.76,0.3,1],[0.36,0.8,0.62,1],[0.42,0.72,0.98,1]]
W=110; BAR=W*len(mult)
segs=[]; marks=[]
for i,m in enumerate(mult):
    x=-BAR/2+W*i
    segs.append(obj("Segment%d"%i,[rt((0.5,0.5),None,(0,0.5),(x,0),(W,92)), img(None, seg_colors[i])],
        [obj("Label",[fill(), text("x%d"%m, 50, WHITE, ([0.1,0.15,0.35,0.45],3))])]))
    marks.append(obj("Mark%d"%i,[rt((0.5,0.5),None,(0.5,0.5),(x,0),(6,104)), img(None,[0.11,0.16,0.4,0.55])]))
segment_paths=["Panel/SecondContent/Bar/Mark%d"%i for i in range(len(mult))]
bar=obj("Bar",[rt((0.5,0.5),None,(0.5,0.5),(0,170),(BAR+16,108)), img("UI/Pictures/panel",[0.11,0.16,0.4,1],imageType="Sliced")],
    [obj("Segments",[rt((0.5,0.5),None,(0.5,0.5),(0,0),(BAR,92))], segs+marks+[
        obj("Pointer",[rt((0.5,0.5),None,(0.5,0),(0,40),(58,78)), img("UI/Pictures/pointer"),
                       {"type":"Animator","controller":"Dialogs/WinPointer"}])])])
segment_paths=["Panel/SecondContent/Bar/Segments/Mark%d"%i for i in range(len(mult))]
ads_btn=obj("AdsBtn",[rt((0.5,0.5),None,(0.5,0.5),(0,-20),(640,176)), img("UI/Pictures/buttonWide",GREEN,ray=True),
                      {"type":"Button","onClick":[{"object":"","component":"DialogWin","method":"onRewardAds"}],"pressedScale":0.93}],
    [obj("VideoIcon",[rt((0.5,0.5),None,(0.5,0.5),(-215,10),(120,90)), img("UI/Pictures/video")],
         # Under the video symbol, so the first level's free multiplier does not promise a video.
         [obj("Hint",[rt((0.5,0.5),None,(0.5,0.5),(215,96),(760,46)), text("Watch a video to multiply your coins", 34, [0.11,0.16,0.4,0.7])])]),
     obj("Coin",[rt((0.5,0.5),None,(0.5,0.5),(-95,10),(84,84)), img("UI/Pictures/coin")]),
     obj("Amount",[rt((0.5,0.5),None,(0,0.5),(-40,10),(300,120)), text("160", 84, WHITE, ([0,0,0,0.25],3), alignment="MiddleLeft")])])
next_btn=obj("NextBtn",[rt((0.5,0.5),None,(0.5,0.5),(0,-200),(420,120)), img("UI/Pictures/buttonWide",BLUE,ray=True),
                        {"type":"Button","onClick":[{"object":"","component":"DialogWin","method":"onNext"}],"pressedScale":0.93}],
    [obj("Label",[rt((0,0),(1,1),(0.5,0.5),(0,6),(0,0)), text("Continue", 56, WHITE, ([0,0,0,0.25],3))])], active=False)
second=obj("SecondContent",[rt((0.5,0.5),None,(0.5,0.5),(0,-310),(820,600)),
                            {"type":"Animator","controller":"Dialogs/WinEntrance","enabled":False}],
    [bar, ads_btn, next_btn])
meter=obj("ManProgress",[rt((0.5,1),None,(0.5,0.5),(0,-290),(230,230)), img("UI/Pictures/panel",[0.9,0.93,0.98,1],imageType="Sliced")],
    [obj("Silhouette",[fill(), img("ManProgress/JY-101")]),
     obj("Fill",[fill(), img("ManProgress/JY-101-2", imageType="Filled", fillMethod="Vertical", fillOrigin=0, fillAmount=0.0)]),
     obj("Percent",[rt((0.5,0),None,(0.5,1),(0,-4),(300,64)), text("0%", 52, GOLD, ([0.11,0.16,0.4,0.6],3))]),
     obj("Caption",[rt((0.5,1),None,(0.5,0),(0,6),(420,50)), text("New skin", 38, [0.11,0.16,0.4,0.75])])])
reward=obj("Reward",[rt((0.5,0.5),None,(0.5,0.5),(0,50),(600,120))],
    [obj("Coin",[rt((0.5,0.5),None,(0.5,0.5),(-90,0),(120,120)), img("UI/Pictures/coin")]),
     obj("Amount",[rt((0.5,0.5),None,(0,0.5),(-10,0),(320,130)), text("80", 100, INK, alignment="MiddleLeft")])])
panel=obj("Panel",[rt((0.5,0.5),None,(0.5,0.5),(0,-40),(880,1180)), img("UI/Pictures/dialogPanel", ray=True)],
    [obj("Ribbon",[rt((0.5,1),None,(0.5,0.5),(0,-10),(920,216)), img("UI/Pictures/ribbon",GREEN)],
        [obj("Sparkle",[rt((1,1),None,(0.5,0.5),(-60,-40),(150,150)), img("UI/Pictures/sparkle")]),
         obj("Title",[rt((0,0),(1,1),(0.5,0.5),(0,16),(0,0)), text("Level clear!", 84, WHITE, ([0,0,0,0.3],4), font="title")])]),
     meter, reward, second])
# The meter is the background picture (grey) under the fill (coloured): its object hides with it.
win={"name":"DialogWin","components":[{"type":"Canvas","sortingOrder":100},
    {"type":"Animator","controller":"Dialogs/DialogAnim","updateMode":"UnscaledTime"},
    {"type":"DialogWin","hidingAnimation":"Hide","closeOnBack":False,
     "multFactor":mult,"segmentItems":segment_paths,
     "pointer":"Panel/SecondContent/Bar/Segments/Pointer","pointerAnimator":"Panel/SecondContent/Bar/Segments/Pointer",
     "adsBtn":"Panel/SecondContent/AdsBtn","nextBtn":"Panel/SecondContent/NextBtn",
     "videoAddNumTxt":"Panel/SecondContent/AdsBtn/Amount","baseAddNumTxt":"Panel/Reward/Amount",
     "adsIcon":"Panel/SecondContent/AdsBtn/VideoIcon",
     "manProgressBg":"Panel/ManProgress/Silhouette","manProgressImg":"Panel/ManProgress/Fill",
     "manProgressTxt":"Panel/ManProgress/Percent","secondContentObj":"Panel/SecondContent"}],
    "children":[obj("Dim",[img(None,[0.04,0.06,0.18,0.6],ray=True)]), panel]}
meter["components"]=[rt((0.5,1),None,(0.5,0.5),(0,-290),(190,190)), img("ManProgress/JY-101")]
meter["children"]=[c for c in meter["children"] if c["name"]!="Silhouette"]
win["components"][2]["manProgressBg"]="Panel/ManProgress"

pointer_anim={"defaultState":"Swing","states":{"Swing":{"clip":"Swing"}},"clips":{"Swing":{"length":1.6,"loop":True,
  "curves":[{"path":"","property":"RectTransform.anchoredPosition","keys":[[0,[-375,40]],[0.8,[375,40]],[1.6,[-375,40]]]}]}}}
entrance_anim={"defaultState":"Enter","states":{"Enter":{"clip":"Enter"}},"clips":{"Enter":{"length":0.3,
  "curves":[{"path":"","property":"Transform.localScale","keys":[[0,[0.6,0.6,1]],[0.18,[1.06,1.06,1]],[0.3,[1,1,1]]]}]}}}

# Fail dialog.
def round_btn(name, color, icon, label, method, x):
    return obj(name,[rt((0.5,0),None,(0.5,0),(x,70),(380,180)), img("UI/Pictures/buttonWide",color,ray=True),
                     {"type":"Button","onClick":[{"object":"","component":"DialogFail","method":method}],"pressedScale":0.93}],
        [obj("Icon",[rt((0,0.5),None,(0.5,0.5),(78,10),(104,104)), img(icon)]),
         obj("Label",[rt((0,0),(1,1),(0.5,0.5),(50,10),(-100,0)), text(label, 62, WHITE, ([0,0,0,0.25],3))])])
fail_panel=obj("Panel",[rt((0.5,0.5),None,(0.5,0.5),(0,40),(880,990)), img("UI/Pictures/dialogPanel", ray=True)],
    [obj("Ribbon",[rt((0.5,1),None,(0.5,0.5),(0,-10),(920,216)), img("UI/Pictures/ribbon",[0.93,0.33,0.33,1])],
        [obj("Title",[rt((0,0),(1,1),(0.5,0.5),(0,16),(0,0)), text("Oops!", 84, WHITE, ([0,0,0,0.3],4), font="title")])]),
     obj("Icons",[rt((0.5,0.5),None,(0.5,0.5),(0,120),(700,300))],
        [obj("Cross",[rt((0.5,0.5),None,(0.5,0.5),(0,0),(240,240)), img("UI/Pictures/cross")])]),
     obj("Message",[rt((0.5,0.5),None,(0.5,0.5),(0,-90),(760,150)), text("The man didn't make it!", 54, INK)]),
     round_btn("ButtonHome", BLUE, "UI/Pictures/home", "Home", "toHome", -205),
     round_btn("ButtonReplay", GREEN, "UI/Pictures/replay", "Replay", "onReplay", 205)])
fail={"name":"DialogFail","components":[{"type":"Canvas","sortingOrder":100},
    {"type":"Animator","controller":"Dialogs/DialogAnim","updateMode":"UnscaledTime"},
    {"type":"DialogFail","hidingAnimation":"Hide","closeOnBack":False}],
    "children":[obj("Dim",[img(None,[0.04,0.06,0.18,0.55],ray=True)]), fail_panel]}

# The coin label: top right, under the level's replay button.
label={"name":"CoinLabel","components":[{"type":"Canvas","sortingOrder":200}],"children":[
  obj("Plate",[rt((1,1),None,(1,1),(-36,-214),(290,92)), img("UI/Pictures/panel",[0.07,0.1,0.26,0.55],imageType="Sliced")],
    [obj("Coin",[rt((0,0.5),None,(0.5,0.5),(48,0),(86,86)), img("UI/Pictures/coin")]),
     obj("Count",[rt((0,0),(1,1),(0.5,0.5),(48,2),(-120,0)), text("0", 62, WHITE, ([0,0,0,0.35],3), alignment="MiddleCenter"), {"type":"CoinUI"}])])]}
# Where the label's coin sits, from the top-right corner: the coins fly there.
TARGET=(-36-290+48, -214-46)

coins=[]; curves=[]
N=9
for i in range(N):
    a=2*math.pi*i/N
    start=(-540+math.cos(a)*60, -1240+math.sin(a)*40)
    burst=(-540+math.cos(a)*230, -1140+math.sin(a)*170)
    t0=0.02*i
    coins.append(obj("Coin%d"%i,[rt((1,1),None,(0.5,0.5),start,(86,86)), img("UI/Pictures/coin")]))
    curves.append({"path":"Coin%d"%i,"property":"RectTransform.anchoredPosition","keys":[[0,list(start)],[0.22+t0,list(burst)],[0.72+t0*0.5,list(TARGET)],[0.8333,list(TARGET)]]})
    curves.append({"path":"Coin%d"%i,"property":"Transform.localScale","keys":[[0,[0.2,0.2,1]],[0.22+t0,[1.1,1.1,1]],[0.72+t0*0.5,[0.75,0.75,1]],[0.8333,[0,0,1]]]})
fly_anim={"defaultState":"Fly","states":{"Fly":{"clip":"Fly"}},"clips":{"Fly":{"length":0.8333,"curves":curves}}}
effect=obj("CoinFly",[{"type":"Canvas","sortingOrder":900},{"type":"Animator","controller":"DontDestroy/CoinFly"}],coins,active=False)
manager={"name":"CoinManager","components":[{"type":"CoinManager","addCoinEffect":"CoinFly"}],"children":[effect]}


def dump(path, data):
    with open(os.path.join(C, path), "w") as f:
        f.write(json.dumps(data, indent=2) + "\n")


if __name__ == "__main__":
    dump("Dialogs/DialogWin.json", win)
    dump("Dialogs/DialogFail.json", fail)
    dump("Dialogs/WinPointer.json", pointer_anim)
    dump("Dialogs/WinEntrance.json", entrance_anim)
    dump("UI/CoinLabel.json", label)
    dump("DontDestroy/CoinFly.json", fly_anim)
    dump("DontDestroy/CoinManager.json", manager)
