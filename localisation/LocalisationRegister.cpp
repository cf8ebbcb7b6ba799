/*
 * Makes the localisation types known to the engine by name in one call. Sheet decoders, the
 * service type and the enum names come first, then two assets, then the components. The components
 * are described in their own Register methods; only the service and the enum are described here.
 */
#include "localisation/LocalisationRegister.h"

#include "engine/reflect/Type.h"
#include "framework/AbstractService.h"
#include "localisation/CMS.h"
#include "localisation/CMSSheets.h"
#include "localisation/DynamicImage.h"
#include "localisation/DynamicText.h"
#include "localisation/LanguageSelect.h"
#include "localisation/LocalisedFonts.h"
#include "localisation/LocalisedText.h"
#include "localisation/UIConfig.h"

void RegisterLocalisation() {
    RegisterCMSSheets();
    // No fields are listed, so this entry gives just the service's name and base.
    engine::reflect::Type<Brackenfold::CMS>("Brackenfold::CMS").Base<Brackenfold::AbstractService>();
    // The registered field "language" of LanguageSelectButton has this type. The names repeat
    // those in LanguageController's table, so a new language has to be added in both, and to the
    // enumeration.
    engine::reflect::EnumNames::Register<LanguageType>({{"ENGLISH", LanguageType::ENGLISH},
                                                        {"FRENCH", LanguageType::FRENCH},
                                                        {"GERMAN", LanguageType::GERMAN},
                                                        {"ITALIAN", LanguageType::ITALIAN},
                                                        {"CHINESE_SIMPLIFIED", LanguageType::CHINESE_SIMPLIFIED},
                                                        {"CHINESE_TRADITIONAL", LanguageType::CHINESE_TRADITIONAL},
                                                        {"KOREAN", LanguageType::KOREAN},
                                                        {"RUSSIAN", LanguageType::RUSSIAN},
                                                        {"SPANISH_CASTILLIAN", LanguageType::SPANISH_CASTILLIAN},
                                                        {"SPANISH_MEXICAN", LanguageType::SPANISH_MEXICAN},
                                                        {"PORTUGUESE", LanguageType::PORTUGUESE},
                                                        {"POLISH", LanguageType::POLISH},
                                                        {"TURKISH", LanguageType::TURKISH}});
    UIConfig::RegisterAsset();
    LocalisedFontAssets::RegisterAsset();
    LocalisedTextBase::Register();
    LocalisedText::Register();
    LocalisedWorldText::Register();
    LocalisedCanvasText::Register();
    // DynamicTextMesh names DynamicText as its base, so the base is registered just before it.
    DynamicText::Register();
    DynamicTextMesh::Register();
    DynamicImage::Register();
    LanguageSelectButton::Register();
    LanguageSelectDropdown::Register();
    UIConfigSetter::Register();
    LocalisedFontSwapper::Register();
    LocalisedFontData::Register();
}
