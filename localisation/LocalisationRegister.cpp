#include "localisation/LocalisationRegister.h"

#include "engine/reflect/Type.h"
#include "framework/AbstractService.h"
#include "localisation/CMS.h"
#include "localisation/CMSSheets.h"

void RegisterLocalisation() {
    RegisterCMSSheets();
    engine::reflect::Type<Brackenfold::CMS>("Brackenfold::CMS").Base<Brackenfold::AbstractService>();
}
