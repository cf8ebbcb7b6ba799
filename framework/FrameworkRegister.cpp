/*
 * Describes the framework's types to the engine's reflection layer: a text name, a base type and,
 * for some, fields or methods reachable by name. Bases declared here come before the types that
 * build on them, as with AbstractStartupObject, Services and GameService. The strings are written
 * by hand, so renaming a class or member in C++ leaves its registered name as it was.
 */
#include "framework/FrameworkRegister.h"

#include "engine/reflect/Type.h"
#include "framework/AppLoader.h"
#include "framework/BF_BuildSettings.h"
#include "framework/BF_Globals.h"
#include "framework/BaseAppController.h"
#include "framework/BrackenBehaviour.h"
#include "framework/GameData.h"
#include "framework/GameResources.h"
#include "framework/GameService.h"
#include "framework/GameState.h"

namespace Brackenfold {

void RegisterFramework() {
    using engine::reflect::EnumNames;
    using engine::reflect::Type;
    // Each pair ties a text to its enumerator; a value added to BF_BuildPlatforms gets no name
    // until it is listed here too.
    EnumNames::Register<BF_BuildPlatforms>({{"iOS", BF_BuildPlatforms::iOS},
                                            {"GooglePlay", BF_BuildPlatforms::GooglePlay},
                                            {"Amazon", BF_BuildPlatforms::Amazon},
                                            {"Samsung", BF_BuildPlatforms::Samsung},
                                            {"Mac", BF_BuildPlatforms::Mac},
                                            {"Windows", BF_BuildPlatforms::Windows},
                                            {"Linux", BF_BuildPlatforms::Linux}});

    Type<BaseAppController>("Brackenfold::BaseAppController")
        .Base<engine::Behaviour>()
        .Field("StartupItems", &BaseAppController::StartupItems);
    Type<AbstractStartupObject>("Brackenfold::AbstractStartupObject").Base<engine::Behaviour>();
    Type<Services>("Brackenfold::Services").Base<AbstractStartupObject>();
    // GameService is declared outside the namespace, hence the bare name; through Services it is
    // an AbstractStartupObject as well.
    Type<GameService>("GameService").Base<Services>();

    Type<AbstractService>("Brackenfold::AbstractService").Base<engine::Behaviour>();
    Type<BF_BuildSettings>("BF_BuildSettings").Base<AbstractService>().Field("platform", &BF_BuildSettings::platform);
    Type<GameState>("Brackenfold::GameState").Base<AbstractService>();
    Type<GameData>("GameData").Base<AbstractService>();
    Type<GameResources>("Brackenfold::GameResources").Base<AbstractService>().Field("Variant", &GameResources::Variant);

    Type<BF_Globals>("Brackenfold::BF_Globals").Base<engine::Behaviour>();
    Type<AppLoader>("AppLoader").Base<engine::Behaviour>().Method("FetchOBB", &AppLoader::FetchOBB);
    Type<BuildEnvSettings>("BuildEnvSettings").Base<engine::Behaviour>();
    Type<GameInfo>("GameInfo").Base<engine::Behaviour>();
    // Setup is virtual, so a call through this member pointer runs the override of the actual
    // object.
    Type<BrackenBehaviour>("Brackenfold::BrackenBehaviour")
        .Base<engine::Behaviour>()
        .Method("Setup", &BrackenBehaviour::Setup);
}

} // namespace Brackenfold
