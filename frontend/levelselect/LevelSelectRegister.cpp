#include "frontend/levelselect/LevelSelectRegister.h"

#include "engine/reflect/Type.h"
#include "frontend/levelselect/CardBonus.h"
#include "frontend/levelselect/CardChapter.h"
#include "frontend/levelselect/CardNormal.h"
#include "frontend/levelselect/LevelSelectController.h"
#include "frontend/screens/ScreenChapterSelect.h"

namespace engine::reflect {

// A chapter's frame colours in a scene: {"glow": c, "frameNormal": c, "frameSelected": c, "back": c}.
template <>
struct FieldCodec<FrameColours> {
    static bool Read(FrameColours& v, const json& j, scene::LoadContext& ctx) {
        if (!j.is_object()) return false;
        const std::pair<const char*, Color*> parts[] = {
            {"glow", &v.glow}, {"frameNormal", &v.frameNormal}, {"frameSelected", &v.frameSelected}, {"back", &v.back}};
        for (auto& [key, colour] : parts)
            if (j.contains(key) && !FieldCodec<Color>::Read(*colour, j[key], ctx)) return false;
        return true;
    }
    static json Write(const FrameColours& v) {
        return json{{"glow", FieldCodec<Color>::Write(v.glow)},
                    {"frameNormal", FieldCodec<Color>::Write(v.frameNormal)},
                    {"frameSelected", FieldCodec<Color>::Write(v.frameSelected)},
                    {"back", FieldCodec<Color>::Write(v.back)}};
    }
};

} // namespace engine::reflect

namespace {

void RegisterScreens() {
    using engine::reflect::Type;
    Type<ChaptersCard>("ChaptersCard")
        .Base<engine::Behaviour>()
        .Field("position", &ChaptersCard::position)
        .Field("button", &ChaptersCard::button)
        .Field("playImage", &ChaptersCard::playImage)
        .Field("chapterNr", &ChaptersCard::chapterNr)
        .Method("OnClickMe", &ChaptersCard::OnClickMe);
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
    Type<CardFrame>("CardFrame")
        .Base<engine::Behaviour>()
        .Field("colours", &CardFrame::colours)
        .Field("glow", &CardFrame::glow)
        .Field("frame", &CardFrame::frame)
        .Field("background", &CardFrame::background)
        .Field("chapter", &CardFrame::chapter);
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
    Type<LevelItemHolder>("LevelItemHolder")
        .Base<engine::Behaviour>()
        .Field("content", &LevelItemHolder::content)
        .Field("CardNormalTemplate", &LevelItemHolder::CardNormalTemplate)
        .Field("CardBonusTemplate", &LevelItemHolder::CardBonusTemplate)
        .Method("ShowNextLevelToPlay", &LevelItemHolder::ShowNextLevelToPlay)
        .Method("ShowBonusUnlockAnimation", &LevelItemHolder::ShowBonusUnlockAnimation)
        .Method("ShowBonusCTAPanel", &LevelItemHolder::ShowBonusCTAPanel)
        .Method("RemoveLevelList", &LevelItemHolder::RemoveLevelList);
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

} // namespace

void RegisterLevelSelect() {
    RegisterScreens();
    RegisterCards();
}
