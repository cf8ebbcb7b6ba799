#!/usr/bin/env python3
"""Writes the two small test levels (regular and endless) and their window copies under
content/assets/scenes. Run from anywhere; the JSON it writes is what is committed."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", ".."))
GROUND = 1 << 11
COLLECTABLES = 1 << 12


def rect(anchor, pos, size):
    return {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": [0.5, 0.5],
            "anchoredPosition": pos, "sizeDelta": size}


def ui(name, anchor, pos, size, *components, oid=None, children=None, active=True):
    o = {"name": name, "components": [rect(anchor, pos, size), *components]}
    if oid:
        o["id"] = oid
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def text(value, size=56, colour="#5A3A1A"):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": "MiddleCenter", "color": colour,
            "raycastTarget": False}


def image(sprite):
    return {"type": "Image", "sprite": sprite, "raycastTarget": False}


def canvas():
    stars = [ui("Star%d" % i, [0.5, 0.5], [-160 + 160 * i, 120], [128, 128], image("ui/star_full"), oid=300 + i)
             for i in range(3)]
    amulets = [ui(n, [0.5, 0.5], [0, 0], [110, 110], image(s), oid=310 + i)
               for i, (n, s) in enumerate([("AmuletGrapplo", "ui/amulet_grapplo"),
                                           ("AmuletSwiftail", "ui/amulet_swiftail"),
                                           ("AmuletSkywren", "ui/amulet_skywren")])]
    default = ui("DefaultContent", [0.5, 0.5], [0, 0], [900, 600], oid=320, children=stars + [
        ui("Amulets", [0.5, 0.5], [0, -20], [110, 110], children=amulets),
        ui("Score", [0.5, 0.5], [0, -120], [600, 80], text("0", 64), oid=321),
        ui("ScoreHigh", [0.5, 0.5], [0, -190], [600, 60], text("0", 40), oid=322)])
    bonus = ui("BonusContent", [0.5, 0.5], [0, 0], [900, 600], oid=323, children=[
        ui("ScoreBonus", [0.5, 0.5], [0, 0], [600, 80], text("0", 64), oid=324),
        ui("ScoreBonusHigh", [0.5, 0.5], [0, -90], [600, 60], text("0", 40), oid=325)])
    buttons = [ui("RestartButton", [0.5, 0.5], [-150, -260], [180, 180], image("ui/button_round"),
                  {"type": "Button"}, {"type": "RestartButton"},
                  children=[ui("Icon", [0.5, 0.5], [0, 0], [100, 100], image("ui/icon_restart"))]),
               ui("ContinueButton", [0.5, 0.5], [150, -260], [180, 180], image("ui/button_round"),
                  {"type": "Button"}, {"type": "ContinueButton"},
                  children=[ui("Icon", [0.5, 0.5], [0, 0], [100, 100], image("ui/icon_play"))])]
    pane = ui("EndLevelPane", [0.5, 0.5], [0, 0], [1000, 760], image("ui/panel"),
              {"type": "Assets::scripts::ui::EndLevelPane",
               "stars": [{"ref": 300}, {"ref": 301}, {"ref": 302}],
               "bonusItem1": {"ref": 310}, "bonusItem2": {"ref": 311}, "bonusItem3": {"ref": 312},
               "score": {"ref": 321}, "scoreHigh": {"ref": 322},
               "scoreBonus": {"ref": 324}, "scoreBonusHigh": {"ref": 325},
               "DefaultContent": {"ref": 320}, "BonusContent": {"ref": 323}},
              children=[default, bonus] + buttons)
    health = ui("HealthHUD", [0, 1], [180, -80], [240, 80], image("ui/health_3"),
                {"type": "Assets::scripts::ui::HealthHUD",
                 "swiftailHealthHud": ["ui/health_1", "ui/health_2", "ui/health_3"],
                 "skywynHealthHud": ["ui/health_1", "ui/health_2", "ui/health_3"],
                 "grappoHealthHud": ["ui/health_1", "ui/health_2", "ui/health_3"]})
    score = ui("ScoreHUD", [1, 1], [-220, -80], [80, 80], image("ui/coin_icon"),
               {"type": "Assets::scripts::ui::ScoreHUD", "swiftailHudImage": "ui/coin_icon",
                "grapploHudImage": "ui/coin_icon", "skywynHudImage": "ui/coin_icon", "scoreText": {"ref": 330}},
               children=[ui("Count", [0.5, 0.5], [110, 0], [140, 80], text("0", colour="#FFFFFF"), oid=330)])
    return {"name": "GameUICanvas",
            "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                           {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1920, 1080]}],
            "children": [health, score, pane]}


def box(name, x, y, w, h, layer="Ground", tag="Untagged", sprite=None, trigger=False):
    o = {"name": name, "tag": tag, "layer": layer, "position": [x, y, 0],
         "components": [{"type": "BoxCollider2D", "size": [w, h], "isTrigger": trigger}]}
    if sprite:
        o["children"] = [{"name": "Picture", "position": [0, h / 2, 0],
                          "components": [{"type": "SpriteRenderer", "sprite": sprite, "drawMode": "Sliced", "size": [w, h]}]}]
    return o


def ground(x0, x1, name="Ground"):
    return box(name, (x0 + x1) / 2, -0.5, x1 - x0, 1, sprite="level/ground")


def pickup(name, kind, x, y, sprite):
    return {"name": name, "tag": "Coin" if kind == "COIN" else "Untagged", "layer": "Collectables",
            "position": [x, y, 0],
            "components": [{"type": "BoxCollider2D", "size": [0.6, 0.6], "isTrigger": True},
                           {"type": "SpriteRenderer", "sprite": sprite},
                           {"type": "CollectableObject", "Type": kind}]}


def hero(mode):
    return {"id": 1, "name": "Hero", "tag": "Hero", "layer": "Hero", "position": [0, 0.5, 0],
            "components": [{"type": "Rigidbody2D", "freezeRotation": True},
                           {"type": "PolygonCollider2D"},
                           {"type": "BoxCollider2D", "size": [1.1, 1.1], "isTrigger": True},
                           {"type": "SpriteRenderer", "sprite": "heroes/swiftail"},
                           {"type": "Swiftail", "Mode": mode, "_layermask": GROUND,
                            "OverlayShieldTemplate": "Prefabs/OverlayShield", "OverlayMagnetTemplate": "Prefabs/OverlayMagnet",
                            "OverlayMultiplerTwo": "Prefabs/OverlayX2", "OverlayMultiplerFour": "Prefabs/OverlayX4"},
                           {"type": "CollectableMagnet", "MagnetLayerMask": COLLECTABLES}],
            "children": [{"name": "GroundSensor", "position": [0, -0.55, 0]}]}


def controller(kind, follow):
    return {"name": "GameController", "tag": "GameController",
            "components": [{"type": "GameController", "Type": kind}],
            "children": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                          "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#A4B0FC"},
                                         {"type": follow}]}]}


def sky():
    return {"name": "Background", "position": [0, 0, 30],
            "components": [{"type": "BackgroundCameraChase"}, {"type": "BackgroundColour", "Colour": "DAWN"}],
            "children": [{"name": "Hills", "position": [-16, -1.5, 30],
                          "components": [{"type": "BackgroundGroupScrollerEndless", "ScrollOffset": 0.5, "TileSize": 10,
                                          "Tiles": ["backgrounds/dawn", "backgrounds/day", "backgrounds/night"]}],
                          "children": [{"name": "Tile%d" % i, "position": [10 * i, 0, 0],
                                        "components": [{"type": "SpriteRenderer", "sortingLayerName": "Background"}]}
                                       for i in range(4)]}]}


def regular():
    coins = [pickup("Coin%d" % i, "COIN", x, 1, "collectables/coin") for i, x in enumerate([8, 14, 24, 30, 90, 100])]
    return {"objects": [
        {"name": "SoundManager", "components": [{"type": "SoundManager"}]},
        {"name": "GameManager", "components": [{"type": "GameManager"}]},
        controller("REGULAR", "CameraFollow"), sky(), hero("NORMAL"),
        ground(-20, 40, "Ground1"), ground(52, 200, "Ground2"),
        {"name": "Checkpoint1", "tag": "Checkpoint", "position": [20, 0.5, 0],
         "components": [{"type": "SpriteRenderer", "sprite": "level/checkpoint"}]},
        {"name": "Checkpoint2", "tag": "Checkpoint", "position": [60, 0.5, 0],
         "components": [{"type": "SpriteRenderer", "sprite": "level/checkpoint"}]},
        {"name": "Tutorial", "position": [30, 3, 0],
         "components": [{"type": "SpriteRenderer", "sprite": "level/tutorial_tap"}, {"type": "TutorialObject"}]},
        pickup("Amulet", "BONUS", 18, 1, "collectables/amulet"), *coins,
        {"name": "StageEnd", "tag": "StageEndSensor", "position": [120, 0.5, 0],
         "components": [{"type": "SpriteRenderer", "sprite": "level/stage_end"}]},
        canvas()]}


def module(i, width=24, gap=10):
    return {"id": 100 + i, "name": "Module%d" % i, "active": False, "position": [0, 0, 0],
            "components": [{"type": "LevelModule", "_moduleWidth": width}],
            "children": [box("Floor", (width - gap) / 2, -0.5, width - gap, 1, sprite="level/ground"),
                         {"name": "PickUps", "children": [pickup("M%dCoin%d" % (i, k), "COIN", 3 + 4 * k, 1,
                                                                  "collectables/coin") for k in range(3)]}]}


def endless():
    return {"objects": [
        {"name": "SoundManager", "components": [{"type": "SoundManager"}]},
        {"name": "GameManager", "components": [{"type": "GameManager"}]},
        controller("ENDLESS", "CameraFollowVillain"), sky(), hero("ENDLESS"),
        {"name": "Villain", "template": "Prefabs/VillainRollcrag", "position": [12, 1.5, 0]},
        module(0), module(1), module(2),
        {"name": "Modules", "components": [{"type": "EndlessLevelController",
                                             "_modules": [{"ref": 100}, {"ref": 101}, {"ref": 102}]}]},
        canvas()]}


def write(path, scene):
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


for name, scene in (("LevelRegular", regular()), ("LevelEndless", endless())):
    write(os.path.join(HERE, name + ".json"), scene)
    write(os.path.join(ROOT, "content", "assets", "scenes", "Test" + name + ".json"), scene)
