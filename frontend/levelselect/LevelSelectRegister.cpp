/*
 * Gives the reflection system the names of the level select components, with the fields and
 * methods listed under those names. RegisterLevelSelect runs three helpers, each a series of
 * statements that build a Type and chain its base, fields and methods onto it. The string and the
 * member pointer in an entry are separate: removing a member breaks the build, but a misspelt
 * string still compiles. FieldCodec<FrameColours> adds the JSON form of a colour set and stands
 * before the registrations, since a template specialisation must be declared before its first use.
 */
#include "frontend/levelselect/LevelSelectRegister.h"

#include "engine/reflect/Type.h"
#include "frontend/levelselect/CardBonus.h"
#include "frontend/levelselect/CardChapter.h"
#include "frontend/levelselect/CardNormal.h"
#include "frontend/levelselect/CoverBonus.h"
#include "frontend/levelselect/CoverFlow.h"
#include "frontend/levelselect/ItemsScroller.h"
#include "frontend/levelselect/LevelSelectController.h"
#include "frontend/levelselect/NextChapterButton.h"
#include "frontend/screens/CharSelectButton.h"
#include "frontend/screens/CharSelectButtonMediator.h"
#include "frontend/widgets/CommonButton.h"
#include "frontend/screens/ScreenChapterSelect.h"

namespace engine::reflect {

// A chapter's frame colours in a scene: {"glow": c, "frameNormal": c, "frameSelected": c, "back": c}.
template <>
struct FieldCodec<FrameColours> {
    // Reads whichever of the four colours are present. An absent key keeps the colour v already
    // has, so an empty object succeeds and changes nothing. A value that is not an object fails
    // before v is touched, but a bad colour fails part way: the parts are read in table order, so
    // with a good glow and a bad back the new glow is already in v when false comes back.
    static bool Read(FrameColours& v, const json& j, scene::LoadContext& ctx) {
        if (!j.is_object()) return false;
        // The pointers aim into v, so reading through them fills the caller's object directly.
        const std::pair<const char*, Color*> parts[] = {
            {"glow", &v.glow}, {"frameNormal", &v.frameNormal}, {"frameSelected", &v.frameSelected}, {"back", &v.back}};
        for (auto& [key, colour] : parts)
            if (j.contains(key) && !FieldCodec<Color>::Read(*colour, j[key], ctx)) return false;
        return true;
    }
    // Writes all four keys under the names Read looks up; a key renamed on one side only would be
    // skipped by Read without an error.
    static json Write(const FrameColours& v) {
        return json{{"glow", FieldCodec<Color>::Write(v.glow)},
                    {"frameNormal", FieldCodec<Color>::Write(v.frameNormal)},
                    {"frameSelected", FieldCodec<Color>::Write(v.frameSelected)},
                    {"back", FieldCodec<Color>::Write(v.back)}};
    }
};

} // namespace engine::reflect

namespace {

// The using-directive shortens only the C++ names. The registered strings do not follow it: the
// mediator's is written out with its namespace, and the other three are plain.
void RegisterScreens() {
    using engine::reflect::Type;
    using namespace Assets::scripts::ui;
    Type<CharSelectButtonMediator>("Assets::scripts::ui::CharSelectButtonMediator")
        .Base<engine::Behaviour>()
        .Field("charButtonList", &CharSelectButtonMediator::charButtonList)
        .Field("SettingsPane", &CharSelectButtonMediator::SettingsPane)
        .Field("SettingsButton", &CharSelectButtonMediator::SettingsButton)
        .Method("notify", &CharSelectButtonMediator::notify);
    Type<ChaptersCard>("ChaptersCard")
        .Base<engine::Behaviour>()
        .Field("position", &ChaptersCard::position)
        .Field("button", &ChaptersCard::button)
        .Field("playImage", &ChaptersCard::playImage)
        .Field("chapterNr", &ChaptersCard::chapterNr)
        .Method("OnClickMe", &ChaptersCard::OnClickMe);
    // Takes its three chapter cards as separate fields, where ItemsScroller has a single
    // CardChapterTemplates. The two scrollers share method names such as GotoItem and EndDrag, but
    // each has its own list, so a change to one registration does not reach the other.
    Type<ChaptersScroller>("ChaptersScroller")
        .Base<engine::Behaviour>()
        .Field("content", &ChaptersScroller::content)
        .Field("CardChapter1", &ChaptersScroller::CardChapter1)
        .Field("CardChapter2", &ChaptersScroller::CardChapter2)
        .Field("CardChapter3", &ChaptersScroller::CardChapter3)
        .Field("selectedItem", &ChaptersScroller::selectedItem)
        .Method("Init", &ChaptersScroller::Init)
        .Method("GotoItem", &ChaptersScroller::GotoItem)
        .Method("ScrollToItem", &ChaptersScroller::ScrollToItem)
        .Method("SelectItemHandler", &ChaptersScroller::SelectItemHandler)
        .Method("StartDrag", &ChaptersScroller::StartDrag)
        .Method("EndDrag", &ChaptersScroller::EndDrag)
        .Method("Clear", &ChaptersScroller::Clear);
    Type<ScreenChapterSelect>("ScreenChapterSelect")
        .Base<engine::Behaviour>()
        .Field("chapterScroller", &ScreenChapterSelect::chapterScroller)
        .Method("OnClickChapter1", &ScreenChapterSelect::OnClickChapter1)
        .Method("OnClickChapter2", &ScreenChapterSelect::OnClickChapter2)
        .Method("OnClickChapter3", &ScreenChapterSelect::OnClickChapter3)
        .Method("OnClickChapter4", &ScreenChapterSelect::OnClickChapter4);
}

void RegisterCards() {
    using engine::reflect::Type;
    // The colours go in as one field, not colour by colour as in CoverFrame and CardChapter.
    Type<CardFrame>("CardFrame")
        .Base<engine::Behaviour>()
        .Field("colours", &CardFrame::colours)
        .Field("glow", &CardFrame::glow)
        .Field("frame", &CardFrame::frame)
        .Field("background", &CardFrame::background)
        .Field("chapter", &CardFrame::chapter);
    // The shared base of the three cards below. Position is listed once, here; CardNormal,
    // CardBonus and CardChapter name Card as their base and do not repeat it.
    Type<Card>("Card").Base<engine::Behaviour>().Field("position", &Card::position);
    Type<CardNormal>("CardNormal")
        .Base<Card>()
        .Field("frame", &CardNormal::frame)
        .Field("image", &CardNormal::image)
        .Field("stars", &CardNormal::stars)
        .Field("amulets", &CardNormal::amulets)
        .Field("score", &CardNormal::score)
        .Field("materialNormal", &CardNormal::materialNormal)
        .Field("materialGrey", &CardNormal::materialGrey)
        .Field("playButton", &CardNormal::playButton)
        .Field("lockedButton", &CardNormal::lockedButton)
        .Method("OnTouchMe", &CardNormal::OnTouchMe)
        .Method("OnClickMe", &CardNormal::OnClickMe)
        .Method("OnClickLocked", &CardNormal::OnClickLocked);
    // Shares several entry names with CardNormal, among them frame, image, score and OnTouchMe.
    // They are registered on each class and not on Card, so a change of name has to be made in
    // both lists.
    Type<CardBonus>("CardBonus")
        .Base<Card>()
        .Field("frame", &CardBonus::frame)
        .Field("contentLocked", &CardBonus::contentLocked)
        .Field("contentUnlocked", &CardBonus::contentUnlocked)
        .Field("contentUnlockAnim", &CardBonus::contentUnlockAnim)
        .Field("amulets", &CardBonus::amulets)
        .Field("amulet", &CardBonus::amulet)
        .Field("amulet2", &CardBonus::amulet2)
        .Field("progressBar", &CardBonus::progressBar)
        .Field("image", &CardBonus::image)
        .Field("score", &CardBonus::score)
        .Field("playButton", &CardBonus::playButton)
        .Method("PlayUnlockAnim", &CardBonus::PlayUnlockAnim)
        .Method("UnlockAnimEndHandler", &CardBonus::UnlockAnimEndHandler)
        .Method("OnTouchMe", &CardBonus::OnTouchMe)
        .Method("OnClickMe", &CardBonus::OnClickMe)
        .Method("OnClickLocked", &CardBonus::OnClickLocked);
    Type<CardBonusUnlockAnim>("CardBonusUnlockAnim")
        .Base<engine::Behaviour>()
        .Method("OnUnlockAnimEnd", &CardBonusUnlockAnim::OnUnlockAnimEnd);
    Type<CardChapter>("CardChapter")
        .Base<Card>()
        .Field("chapterNr", &CardChapter::chapterNr)
        .Field("colFrameNormal", &CardChapter::colFrameNormal)
        .Field("colGlowNormal", &CardChapter::colGlowNormal)
        .Field("colFrameSelected", &CardChapter::colFrameSelected)
        .Field("colGlowSelected", &CardChapter::colGlowSelected)
        .Field("button", &CardChapter::button)
        .Field("cardFrame", &CardChapter::cardFrame)
        .Field("btnGlow", &CardChapter::btnGlow)
        .Field("btnFrame", &CardChapter::btnFrame)
        .Method("OnClickMe", &CardChapter::OnClickMe);
    // Init and ChangeChapter are absent: LevelSelectController calls them directly in C++, which
    // needs no registration. ShowBonusCTAPanel is also registered on LevelSelectController, whose
    // version copes with a second call while its panel is showing.
    Type<LevelItemHolder>("LevelItemHolder")
        .Base<engine::Behaviour>()
        .Field("content", &LevelItemHolder::content)
        .Field("CardNormalTemplate", &LevelItemHolder::CardNormalTemplate)
        .Field("CardBonusTemplate", &LevelItemHolder::CardBonusTemplate)
        .Method("ShowNextLevelToPlay", &LevelItemHolder::ShowNextLevelToPlay)
        .Method("ShowBonusUnlockAnimation", &LevelItemHolder::ShowBonusUnlockAnimation)
        .Method("ShowBonusCTAPanel", &LevelItemHolder::ShowBonusCTAPanel)
        .Method("RemoveLevelList", &LevelItemHolder::RemoveLevelList);
    // CardNormalTemplate and CardBonusTemplate also appear on LevelItemHolder. They are separate
    // fields, and setting them on one component does not set them on the other.
    Type<ItemsScroller>("ItemsScroller")
        .Base<engine::Behaviour>()
        .Field("content", &ItemsScroller::content)
        .Field("CardNormalTemplate", &ItemsScroller::CardNormalTemplate)
        .Field("CardBonusTemplate", &ItemsScroller::CardBonusTemplate)
        .Field("CardChapterTemplates", &ItemsScroller::CardChapterTemplates)
        .Field("selectedItem", &ItemsScroller::selectedItem)
        .Method("GotoItem", &ItemsScroller::GotoItem)
        .Method("ScrollToItem", &ItemsScroller::ScrollToItem)
        .Method("SelectItemHandler", &ItemsScroller::SelectItemHandler)
        .Method("StartDrag", &ItemsScroller::StartDrag)
        .Method("EndDrag", &ItemsScroller::EndDrag)
        .Method("Clear", &ItemsScroller::Clear)
        .Method("ScrollToLastLevelToPlay", &ItemsScroller::ScrollToLastLevelToPlay)
        .Method("ShowLastLevelPlayed", &ItemsScroller::ShowLastLevelPlayed);
    // LevelSelectController::ChangeChapter adds direction to the current chapter: from chapter 0
    // the default 1 leads to chapter 1, while -1 wraps to the last one. A button that pages back
    // therefore needs direction set, and one left at the default pages forward.
    Type<NextChapterButton>("NextChapterButton")
        .Base<CommonButton>()
        .Field("levelSelectController", &NextChapterButton::levelSelectController)
        .Field("direction", &NextChapterButton::direction);
    // chapter is exposed, but Start overwrites it with GameManager::SELECTED_CHAPTER, so a value
    // set beforehand does not survive. levelDataCollection and storedScreen are public yet left
    // out, and the controller fills them itself as it runs. maxChapters sets where paging wraps;
    // raising it past 4 also needs another title key, a background choice and a wider range check
    // in SetChapterTitleText, because a chapter 4 would otherwise keep the previous title and
    // image.
    Type<LevelSelectController>("LevelSelectController")
        .Base<engine::Behaviour>()
        .Field("maxChapters", &LevelSelectController::maxChapters)
        .Field("chapter", &LevelSelectController::chapter)
        .Field("itemHolder", &LevelSelectController::itemHolder)
        .Field("chapterText", &LevelSelectController::chapterText)
        .Field("background", &LevelSelectController::background)
        .Field("backgroundsChapter2", &LevelSelectController::backgroundsChapter2)
        .Field("backgroundsChapter3", &LevelSelectController::backgroundsChapter3)
        .Field("backgroundsChapter4", &LevelSelectController::backgroundsChapter4)
        .Field("bonusInfoPanel", &LevelSelectController::bonusInfoPanel)
        .Field("blockade", &LevelSelectController::blockade)
        .Method("ChangeChapter", &LevelSelectController::ChangeChapter)
        .Method("ShowBonusCTAPanel", &LevelSelectController::ShowBonusCTAPanel)
        .Method("CloseBonusInfo", &LevelSelectController::CloseBonusInfo)
        .Method("SetChapterTitleText", &LevelSelectController::SetChapterTitleText)
        .Method("PromoToolOpened", &LevelSelectController::PromoToolOpened)
        .Method("PromoToolClosed", &LevelSelectController::PromoToolClosed);
}

void RegisterCoverFlow() {
    using engine::reflect::Type;
    using namespace Assets::scripts::ui;
    Type<CoverFrame>("CoverFrame")
        .Base<engine::Behaviour>()
        .Field("FrameGlow", &CoverFrame::FrameGlow)
        .Field("FrameBase", &CoverFrame::FrameBase)
        .Field("FrameBacking", &CoverFrame::FrameBacking)
        .Field("ColorBlueLight", &CoverFrame::ColorBlueLight)
        .Field("ColorBlueDark", &CoverFrame::ColorBlueDark)
        .Field("ColorYellow", &CoverFrame::ColorYellow)
        .Field("ColorPurple", &CoverFrame::ColorPurple);
    // This name and the next carry the namespace, while the other types in this function are
    // registered under plain names. The two forms are different strings, so a lookup has to use
    // the one written here.
    Type<LevelSelectButton>("Assets::scripts::ui::LevelSelectButton")
        .Base<engine::Behaviour>()
        .Field("buttonActive", &LevelSelectButton::buttonActive)
        .Field("SettingsPane", &LevelSelectButton::SettingsPane);
    Type<LevelLockedButton>("Assets::scripts::ui::LevelLockedButton")
        .Base<engine::Behaviour>()
        .Field("buttonActive", &LevelLockedButton::buttonActive)
        .Field("SettingsPane", &LevelLockedButton::SettingsPane);
    // One bonus field for each hero, in the order of the hero numbers given in
    // LevelSelectController.h: Swiftail 0, Grappo 1, Skywyn 2. They are told apart by name, so
    // another hero would need a field and an entry of its own.
    Type<Cover>("Cover")
        .Base<engine::Behaviour>()
        .Field("startButton", &Cover::startButton)
        .Field("lockedButton", &Cover::lockedButton)
        .Field("score", &Cover::score)
        .Field("stars", &Cover::stars)
        .Field("bonusSwiftail", &Cover::bonusSwiftail)
        .Field("bonusGrappo", &Cover::bonusGrappo)
        .Field("bonusSkywyn", &Cover::bonusSkywyn)
        .Field("CoverDisplay", &Cover::CoverDisplay)
        .Field("coverGreyscaleShader", &Cover::coverGreyscaleShader)
        .Field("coverFrame", &Cover::coverFrame)
        .Field("SettingsPane", &Cover::SettingsPane)
        .Field("levelId", &Cover::levelId)
        .Field("onSprite", &Cover::onSprite)
        .Field("offSprite", &Cover::offSprite)
        .Field("unlockOverride", &Cover::unlockOverride)
        .Field("index", &Cover::index)
        .Method("CoverLoadLevel", &Cover::CoverLoadLevel)
        .Method("CoverHandleSelectLockedLevel", &Cover::CoverHandleSelectLockedLevel);
    // Adds to Cover's entries and does not repeat them. bonusInfoPanel is registered on CoverFlow
    // and LevelSelectController too; these are three separate fields, each to be set on its own
    // component. The amulet icons again have one field for each hero.
    Type<CoverBonus>("CoverBonus")
        .Base<Cover>()
        .Field("progressBar", &CoverBonus::progressBar)
        .Field("panelUnlocked", &CoverBonus::panelUnlocked)
        .Field("panelLocked", &CoverBonus::panelLocked)
        .Field("bonusInfoPanel", &CoverBonus::bonusInfoPanel)
        .Field("unlockAnim", &CoverBonus::unlockAnim)
        .Field("LockedButtonCollider", &CoverBonus::LockedButtonCollider)
        .Field("AmuletIconContainer", &CoverBonus::AmuletIconContainer)
        .Field("AmuletIconSwiftail", &CoverBonus::AmuletIconSwiftail)
        .Field("AmuletIconGrappo", &CoverBonus::AmuletIconGrappo)
        .Field("AmuletIconSkywyn", &CoverBonus::AmuletIconSkywyn)
        .Field("BonusUnlockAnimTemplate", &CoverBonus::BonusUnlockAnimTemplate)
        .Method("PlayBonusUnlock", &CoverBonus::PlayBonusUnlock)
        .Method("handleBonusAnimationComplete", &CoverBonus::handleBonusAnimationComplete);
    Type<CoverBonusUnlockAnimation>("CoverBonusUnlockAnimation")
        .Base<engine::Behaviour>()
        .Field("UnlockCanvasPanelTemplate", &CoverBonusUnlockAnimation::UnlockCanvasPanelTemplate)
        .Field("animator", &CoverBonusUnlockAnimation::animator)
        .Field("CoverDisplay", &CoverBonusUnlockAnimation::CoverDisplay)
        .Method("HandleAnimationComplete", &CoverBonusUnlockAnimation::HandleAnimationComplete);
    // The names mix two casings, SettingsPane beside centerArea, and each string copies its member
    // exactly; tidying a string would make it a different name. CloseBonusInfo also exists on
    // LevelSelectController, where it restores the stored screen name, but the two are separate
    // methods.
    Type<CoverFlow>("CoverFlow")
        .Base<engine::Behaviour>()
        .Field("SettingsPane", &CoverFlow::SettingsPane)
        .Field("SettingsButton", &CoverFlow::SettingsButton)
        .Field("bonusInfoPanel", &CoverFlow::bonusInfoPanel)
        .Field("centerArea", &CoverFlow::centerArea)
        .Field("coverWidth", &CoverFlow::coverWidth)
        .Field("offsetZ", &CoverFlow::offsetZ)
        .Field("UnlockAllLevels", &CoverFlow::UnlockAllLevels)
        .Field("coverTemplate", &CoverFlow::coverTemplate)
        .Field("coverBonusTemplate", &CoverFlow::coverBonusTemplate)
        .Field("covers", &CoverFlow::covers)
        .Field("AllowChapterTwo", &CoverFlow::AllowChapterTwo)
        .Method("CloseBonusInfo", &CoverFlow::CloseBonusInfo);
}

} // namespace

// The only way in from other source files, as the three helpers have internal linkage. A new
// helper has to be called here or its types stay unregistered.
void RegisterLevelSelect() {
    RegisterScreens();
    RegisterCards();
    RegisterCoverFlow();
}
