/*
 * Shows the sprite the language table holds for the component's id, at start and after each table
 * change, and drops the subscription on destruction because its handler captures this.
 */
#include "localisation/DynamicImage.h"

#include "engine/reflect/Type.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

void DynamicImage::Register() {
    engine::reflect::Type<DynamicImage>("DynamicImage").Base<engine::Behaviour>().Field("imageId", &DynamicImage::id);  // "id" is the scene format's own key
}

void DynamicImage::Start() {
    _languageChanged = LanguageController::OnChangeLanguage::Scoped(LanguageController::onChangeLanguage,
                                                                    [this] { Refresh(); });
    Refresh();
}

void DynamicImage::OnDestroy() { _languageChanged.Reset(); }

void DynamicImage::Refresh() {
    if (id.empty()) return;
    auto sprite = LanguageController::GetImage(id);
    // A failed lookup keeps the sprite already shown. Before the first table is loaded this is the
    // normal case, and the later event fills it in.
    if (!sprite) return;
    if (auto* image = gameObject().GetComponent<engine::ui::Image>())
        image->sprite = sprite;
    else if (auto* renderer = gameObject().GetComponent<engine::render::SpriteRenderer>())
        renderer->sprite = sprite;
}
