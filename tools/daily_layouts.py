#!/usr/bin/env python3
"""Writes the lucky roll's and the login award's scene files.

Usage: tools/daily_layouts.py [REPO]

Writes (re-running overwrites hand edits of these files):
  res/Jsons/RollGameUI.json, res/Jsons/LoginAwardUI.json, res/Jsons/LoginAwardCard.json

Both dialogs are laid out for design width 1024 and any height from 439
(21:9) to 768 (4:3): everything stays within 219 of the window centre.
Their art is in assets/sheets/UI/Daily and assets/images/Textures/Daily.
"""
import json
import math
import os
import sys

REPO = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def write(rel, doc):
    with open(os.path.join(REPO, rel), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


FONT="Font/DejaVuSans-Bold.ttf"
CREAM=(1.0,0.957,0.863); BROWN=(0.478,0.29,0.133); INKC=(0.165,0.102,0.071); GOLD=(1.0,0.788,0.235)
def label(name,text,x,y,size,color=CREAM,outline=True,depth=5,ax=0.5,ay=0.5,od=3):
    n={"name":name,"type":"UILabel","text":text,"fontPath":FONT,"fontType":"ttf","size":size,"pX":x,"pY":y,"depth":depth,
       "anchorX":ax,"anchorY":ay,"colorR":color[0],"colorG":color[1],"colorB":color[2]}
    if outline: n.update({"effect":"Outline","efColor":"42,26,18,255","efDistance":"{%d,%d}"%(od,od)})
    return n
def sprite(name,atlas,frame,x,y,depth=0,s=None,children=None,comps=None,rot=None):
    n={"name":name,"type":"UISprite","atlasPath":atlas,"spriteName":frame,"pX":x,"pY":y,"depth":depth}
    if s is not None: n["sX"]=s; n["sY"]=s
    if rot is not None: n["rotate"]=rot
    if children: n["children"]=children
    if comps: n["componentList"]=comps
    return n
def sliced(name,atlas,frame,x,y,w,h,caps,depth=0,children=None,comps=None):
    n={"name":name,"type":"UISlicedSprite","atlasPath":atlas,"spriteName":frame,"capInsets":caps,"contentSize":"{%d,%d}"%(w,h),
       "pX":x,"pY":y,"depth":depth}
    if children: n["children"]=children
    if comps: n["componentList"]=comps
    return n
def node(name,x=0,y=0,children=None,rot=None,sx=None,sy=None,comps=None):
    n={"name":name,"pX":x,"pY":y}
    if rot is not None: n["rotate"]=rot
    if sx is not None: n["sX"]=sx
    if sy is not None: n["sY"]=sy
    if children: n["children"]=children
    if comps: n["componentList"]=comps
    return n
def comp(name,args):
    return {"name":name,"args":json.dumps(args,separators=(",",":"))}
# Collider z-orders of the shared dialogs: above the battle's own dialogs (50/100), as the offers are.
Z_BLOCK=200; Z_BUTTON=300
def button(target,message,z=Z_BUTTON):
    return [comp("YmCollider",{"zOrder":z}),comp("YmButtonMessage",{"target":target,"message":message}),
            comp("YmButtonScale",{"pressed":"{0.92,0.92}","duration":0.08})]
# Twice the screen: it still covers it while the dialog pops in from half its size.
def dim(target):
    return {"name":"Dim","type":"UITexture","texturePath":"Textures/Global/Global_White.png","pX":0,"pY":0,"depth":-100,
            "sX":144,"sY":112,"colorA":0.72,"colorR":INKC[0],"colorG":INKC[1],"colorB":INKC[2],
            "componentList":[comp("YmCollider",{"zOrder":Z_BLOCK,"rect":"{{-8,-8},{16,16}}"})]}
DAILY="UI/Daily.png"; COMMON="UI/Common.png"

# ---------------------------------------------------------------- roll
WX,WY=-205,-8
items=[]
for k in range(8):
    a=45*k; r=190
    x=round(r*math.sin(math.radians(a))); y=round(r*math.cos(math.radians(a)))
    items.append(node("RollItem_%d"%(k+1),x,y,rot=-a,children=[
        sprite("Icon",DAILY,"Daily_Ticket",0,-86,depth=2,s=0.57),
        label("Label_Count","x1",0,-42,19,depth=3,od=2)]))
lights=[]
for k in range(20):
    a=18*k; r=189.5
    x=round(r*math.sin(math.radians(a)),1); y=round(r*math.cos(math.radians(a)),1)
    lights.append(sprite("Light_%d"%(k+1),DAILY,"Daily_BulbOn" if k%2==0 else "Daily_BulbOff",int(round(x)),int(round(y)),depth=4))
# A touch smaller than drawn, so its pointer and shadow fit a 21:9 screen (439 high).
wheel=node("Wheel",WX,WY,sx=0.94,sy=0.94,children=[
    sprite("Sprite_Shadow",DAILY,"Daily_WheelRim",6,-8,depth=-1) | {"colorR":0,"colorG":0,"colorB":0,"colorA":0.25},
    node("RollTable",0,0,children=[sprite("Sprite_Disc",DAILY,"Daily_Wheel",0,0,depth=0)]+items),
    sprite("Sprite_Rim",DAILY,"Daily_WheelRim",0,0,depth=3),
    *lights,
    sprite("Sprite_Hub",DAILY,"Daily_Hub",0,0,depth=5),
    sprite("Sprite_Pointer",DAILY,"Daily_Pointer",0,198,depth=6),
])
# the wheel's child order decides drawing among equal depths; plain nodes have depth from pZ only
wheel["children"][1]["pZ"]=-1  # RollTable: local z 1, above the shadow, below the rim (3)

PX,PY=215,-8
def fx_holder(name):
    # the armature's light is 210 x 80; the buttons are 240 x 80
    return node(name,120,40,sx=1.12,sy=1.0)
panel=node("Panel",PX,PY,children=[
    sliced("Sprite_Panel",COMMON,"Panel_Cream",0,0,400,392,"{{26,26},{44,44}}",depth=0),
    node("Title_Ribbon",0,186,children=[
        sprite("Sprite_Ribbon",DAILY,"Daily_Ribbon",0,0,depth=1),
        label("Label_Title","LUCKY SPIN",0,8,34,depth=2)]),
    sliced("Sprite_GoldBar",COMMON,"Panel_Dark",-92,112,160,48,"{{26,26},{44,44}}",depth=1),
    sprite("Sprite_Gold",COMMON,"Global_Gold",-150,112,depth=2),
    label("Label_Gold","0",-122,112,24,depth=3,ax=0,od=2),
    sliced("Sprite_GemBar",COMMON,"Panel_Dark",92,112,160,48,"{{26,26},{44,44}}",depth=1),
    sprite("Sprite_Gem",COMMON,"Global_Gem",34,112,depth=2),
    label("Label_Gem","0",60,112,24,depth=3,ax=0,od=2),
    label("Label_Info","Spin the wheel once a day for free!",0,62,17,color=BROWN,outline=False,depth=2),
    sliced("Btn_Roll",COMMON,"Btn_Orange",0,-6,240,80,"{{24,0},{112,64}}",depth=10,children=[
        label("Label_RollText","Spin",90,44,30,depth=2),
        label("Label_RollAmount","",160,44,26,color=GOLD,depth=2,od=2),
        fx_holder("Btn_RollFX")],comps=button("RollGameUI","OnRoll")),
    sliced("Btn_GetAll",COMMON,"Btn_Green",0,-106,240,80,"{{24,0},{112,64}}",depth=10,children=[
        label("Label_GetAll","GET ALL 8",120,44,40,depth=2) | {"sX":0.8,"sY":0.8},
        fx_holder("Btn_GetAllFX")],comps=button("RollGameUI","OnRefresh")),
    label("Label_GetAllInfo","Take every prize on the wheel",0,-166,16,color=BROWN,outline=False,depth=2),
    sprite("Btn_Close",COMMON,"Btn_Close",186,176,depth=12,comps=button("RollGameUI","OnClose")),
])
roll={"name":"RollGameUI","componentList":[comp("RollGameUI",{})],"children":[dim("RollGameUI"),wheel,panel]}
write("res/Jsons/RollGameUI.json", roll)

# ---------------------------------------------------------------- login award
card={"name":"Card","type":"UISprite","atlasPath":DAILY,"spriteName":"Daily_Card","pX":0,"pY":0,"depth":0,
      "componentList":[comp("YmCollider",{"zOrder":Z_BUTTON}),comp("YmButtonMessage",{}),
                       comp("YmButtonScale",{"pressed":"{0.95,0.95}","duration":0.08})],
      "children":[
        {"name":"Texture_Light","type":"UITexture","texturePath":"Textures/Daily/Daily_CardLight.png","pX":73,"pY":60,"depth":-1},
        label("Label_Title","Day 1",73,101,20,depth=2,od=2),
        {"name":"Icon_Holder","pX":73,"pY":72,"sX":1.7,"sY":1.7,"children":[sprite("Sprite_Icon",COMMON,"Shop_Gold_1",0,0,depth=1,s=0.55)]},
        sprite("Sprite_Coin",COMMON,"Global_Gold",40,19,depth=2,s=0.5),
        label("Label_Price","0",84,19,20,color=BROWN,outline=False,depth=2),
        {"name":"Texture_Mask","type":"UITexture","texturePath":"Textures/Global/Global_White.png","pX":73,"pY":60,"depth":8,
         "sX":8.8,"sY":7.2,"colorA":0.42,"colorR":INKC[0],"colorG":INKC[1],"colorB":INKC[2]},
        sprite("Sprite_Tick",COMMON,"Tick",73,58,depth=9,s=1.25),
      ]}
write("res/Jsons/LoginAwardCard.json", card)

GY=12
login={"name":"LoginAwardUI","componentList":[comp("LoginAwardUI",{})],"children":[
    dim("LoginAwardUI"),
    node("Panel",0,-8,children=[
        sliced("Sprite_Panel",COMMON,"Panel_Cream",0,0,720,400,"{{26,26},{44,44}}",depth=0),
        node("Title_Ribbon",0,190,children=[
            sprite("Sprite_Ribbon",DAILY,"Daily_Ribbon",0,0,depth=1),
            label("Label_Title","DAILY REWARD",0,8,32,depth=2)]),
        # Clear of day 4's card in the corner below it.
        sprite("Btn_Close",COMMON,"Btn_Close",340,178,depth=12,comps=button("LoginAwardUI","OnClose")),
        node("Group_Card",0,GY+8,children=[
            sprite("Btn_TenAward",DAILY,"Daily_OfferCard",234,-40,depth=0,comps=button("LoginAwardUI","OnTakePkg"),children=[
                label("Label_Ten","10x",73,78,34,color=GOLD,depth=2),
                label("Label_TenGold","GOLD",73,46,22,depth=2,od=2),
                label("Label_TenInfo","every day",73,19,16,depth=2,od=2)]),
        ]),
        sliced("Btn_Collect",COMMON,"Btn_Green",0,-142,220,64,"{{24,0},{112,64}}",depth=10,children=[
            label("Label_Text","COLLECT",110,36,28,depth=1,od=2)],comps=button("LoginAwardUI","OnClose")),
    ])]}
write("res/Jsons/LoginAwardUI.json", login)
