/*
 * Builds a small world around one player, so that tests can cast the four spells without loading a
 * project or a scene. The constructor makes the sound service, the event listeners, the animator
 * controller, the spell templates, the buttons and finally the player, then runs one frame. The
 * four spells share their events, condition and stat bonuses, and the area spells share the aim
 * flag with the caster, so a test can change a setting in one place. Results are read from the
 * counters, the recorded hits and the number of frames stepped.
 */
#include "tests/src/combat/SpellFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "src/GameTypes.h"
#include "src/game/AudioManager.h"
#include "src/monsters/Brain.h"
#include "src/player/PlayerDefinition.h"

#include <vector>

namespace spelltest {

using namespace Core::Player::Spell;

namespace {

// Each name is both a trigger and a state, and with "Speed" appended it is the state's speed
// parameter. MakePlayer spells out the same strings for the key handler, so a rename has to be
// made in both places.
const char* const kSpellNames[] = {"BasicShot", "MindBlow", "HopeFall", "DescentTears"};

} // namespace

// Registration comes first because Set looks fields up in the type registry and throws when it
// finds none. MakeTemplates must precede ConfigureSpells, which dereferences effectTemplate, and
// the buttons must exist before MakePlayer hands their pointers to the caster.
SpellFixture::SpellFixture(float castLength) {
    game::RegisterGameTypes();
    MakeSoundService();
    CountRaises(castEvent, casts);
    CountRaises(prepareEvent, prepares);
    onHit.RegisterListener(hitRecorder);
    engine::AnimatorController& controller = MakeController(castLength);
    MakeTemplates();
    ConfigureSpells();
    mindBlowButton = &MakeButton("MindBlowButton");
    hopeFallButton = &MakeButton("HopeFallButton");
    descentTearsButton = &MakeButton("DescentTearsButton");
    MakePlayer(controller);
    runtime.StepFrame(); // first frames: the sound service's table, the driver's initialisation, the bands
}

void SpellFixture::MakeSoundService() {
    engine::SceneObject& object = runtime.CreateObject("AudioManager");
    // Kept inactive until the four clips are assigned, so the service becomes active with its
    // fields already filled.
    object.SetActive(false);
    object.AddComponent<engine::AudioSource>();
    AudioManager& service = object.AddComponent<AudioManager>();
    for (const char* field : {"fireball", "hopestrike", "descentTears", "basicShot"}) {
        engine::AudioClip& clip = assets.CreateInstance<engine::AudioClip>();
        clip.duration = 5.0f; // outlasts every test's frames, so voices can be counted
        Set(service, field, engine::Handle<engine::AudioClip>(&clip));
    }
    object.SetActive(true);
}

void SpellFixture::CountRaises(GameEvent& event, int& count) {
    engine::SceneObject& object = runtime.CreateObject(event.GetName() + "Listener");
    object.SetActive(false);
    GameEventListener& listener = object.AddComponent<GameEventListener>();
    listener.Event = &event;
    // The lambda holds a reference to the counter, so the integer must live as long as the event
    // can be raised. The constructor passes the members casts and prepares.
    listener.Response.AddListener([&count] { ++count; });
    object.SetActive(true);
}

engine::AnimatorController& SpellFixture::MakeController(float castLength) {
    engine::AnimatorController& controller = assets.CreateInstance<engine::AnimatorController>();
    engine::AnimatorLayer layer;
    layer.name = "Base";
    engine::AnimatorState idle;
    idle.name = "Idle";
    idle.loop = true;
    layer.states.push_back(idle);
    for (const char* name : kSpellNames) {
        controller.parameters.push_back({name, engine::AnimatorParameterType::Trigger});
        const std::string speed = std::string(name) + "Speed";
        // For MindBlow this adds MindBlowSpeed with a default of 1, at which the state lasts
        // castLength seconds.
        controller.parameters.push_back({speed, engine::AnimatorParameterType::Float, 1.0f});
        engine::AnimatorState cast;
        cast.name = name;
        cast.length = castLength;
        cast.speedParameter = speed;
        // The condition list is empty, so a cast goes back to Idle without needing another
        // trigger.
        cast.transitions.push_back({"Idle", {}, true, 1.0f});
        layer.states.push_back(cast);
        layer.anyStateTransitions.push_back({name, {{name, engine::AnimatorConditionMode::If}}});
    }
    // The layer is copied in, so it must be complete by now; a state added to the local afterwards
    // would not reach the controller.
    controller.layers.push_back(layer);
    return controller;
}

void SpellFixture::MakeTemplates() {
    // Templates are stored inactive: aiming shows the indicator, casts show the effect.
    indicatorTemplate = &runtime.CreateObject("StrikeIndicator");
    indicatorTemplate->SetActive(false);
    effectTemplate = &runtime.CreateObject("AreaEffect");
    effectTemplate->SetActive(false);
    // ConfigureSpells fetches this component for areaFX, so it has to be on the template before
    // the spells are set up.
    effectTemplate->AddComponent<engine::ParticleEffect>();
}

void SpellFixture::ConfigureSpells() {
    // Settings common to all four spells. They point at the same condition asset, so setting its
    // holds to false changes the answer for every spell at once.
    for (Spell* spell : std::vector<Spell*>{&basicShot, &mindBlow, &hopeFall, &descentTears}) {
        Set(*spell, "attackMultiplier", 1.0f);
        Set(*spell, "CastEvent", engine::Handle<GameEvent>(&castEvent));
        Set(*spell, "PrepareEvent", engine::Handle<GameEvent>(&prepareEvent));
        spell->OnHit = &onHit;
        Set(*spell, "attackDamage", engine::Handle<Core::Player::Data::AttackDamage>(&attackDamage));
        Set(*spell, "critChance", engine::Handle<Core::Player::Data::CritChance>(&critChance));
        Set(*spell, "critRate", engine::Handle<Core::Player::Data::CritRate>(&critRate));
        Set(*spell, "castdelayDivider", 2.0f);
        Set(*spell, "_cooldown", 3.0f);
        spell->condition = &condition;
        spell->animationData.CallType = AnimationHandler::AnimationType::Trigger;
        spell->attackRange = 8.0f;
        combat.actions.push_back(spell);
    }
    // Must follow the loop, which has just given the basic shot the same 3 second cooldown as the
    // others.
    Set(basicShot, "_cooldown", 0.0f);
    // These fields are registered on AOE, so Set would throw for the two single-target spells.
    for (AOE* spell : std::vector<AOE*>{&hopeFall, &descentTears}) {
        Set(*spell, "isAim", engine::Handle<BoolVariable>(&aimFlag));
        Set(*spell, "AimDescentTearsEvent",
            engine::Handle<Core::EVENTS::AimSpellEvent::AimSpellEvent>(&aimEvent));
        Set(*spell, "areaFX",
            engine::Handle<engine::ParticleEffect>(effectTemplate->GetComponent<engine::ParticleEffect>()));
        spell->attackRadius = 2.0f;
    }
    Set(descentTears, "areaIndicator", engine::Handle<engine::SceneObject>(indicatorTemplate));
    // MindBlow and DescentTears each register this field themselves, hence two separate calls, but
    // both receive the same flag.
    Set(mindBlow, "ismovementLocked", engine::Handle<BoolVariable>(&movementLock));
    Set(descentTears, "ismovementLocked", engine::Handle<BoolVariable>(&movementLock));
    // The spells hold handles to this asset rather than the number, so a test may change Value
    // later and affect all four.
    attackDamage.Value = 20.0f;
}

SpellButton& SpellFixture::MakeButton(const char* name) {
    engine::SceneObject& root = runtime.CreateObject(name);
    SpellButton& button = root.AddComponent<SpellButton>();
    engine::SceneObject& mask = runtime.CreateObject("Mask", &root.GetTransform());
    engine::SceneObject& timer = runtime.CreateObject("Timer", &root.GetTransform());
    Set(button, "mindblowMask", engine::Handle<engine::Image>(&mask.AddComponent<engine::Image>()));
    Set(button, "mindblowTimer", engine::Handle<engine::Text>(&timer.AddComponent<engine::Text>()));
    Set(button, "button", engine::Handle<engine::Button>(&root.AddComponent<engine::Button>()));
    // Hidden is how a ready button looks; the mask and timer are wired up first and start out
    // inactive.
    mask.SetActive(false);
    timer.SetActive(false);
    return button;
}

void SpellFixture::MakePlayer(engine::AnimatorController& controller) {
    engine::SceneObject& cameraObject = runtime.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
    // The camera looks straight down from a height of 20, so +Z is given as the up direction; +Y
    // would be parallel to the view and could not orient it.
    cameraObject.GetTransform().LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    camera = &cameraObject.AddComponent<engine::Camera>();

    engine::SceneObject& object = runtime.CreateObject("Player");
    // The components below refer to one another, so the player stays inactive until the last
    // reference is set.
    object.SetActive(false);
    player = &object;
    engine::Animator& playerAnimator = object.AddComponent<engine::Animator>();
    playerAnimator.controller = &controller;
    animator = &playerAnimator;
    Core::Player::PlayerAnimHandler& handler = object.AddComponent<Core::Player::PlayerAnimHandler>();
    handler.animator = &playerAnimator;
    Set(handler, "basicShotName", std::string("BasicShot"));
    Set(handler, "basicattackSpeed", std::string("BasicShotSpeed"));
    Set(handler, "mindblowName", std::string("MindBlow"));
    Set(handler, "mindblowattackSpeed", std::string("MindBlowSpeed"));
    Set(handler, "hopefallName", std::string("HopeFall"));
    Set(handler, "hopefallattackSpeed", std::string("HopeFallSpeed"));
    Set(handler, "descenttearsName", std::string("DescentTears"));
    Set(handler, "descenttearsattackSpeed", std::string("DescentTearsSpeed"));
    Brain& brain = object.AddComponent<Brain>();
    object.AddComponent<Core::Player::PlayerDefinition>(); // only its death mark is read here

    SpellCaster& spellCaster = object.AddComponent<SpellCaster>();
    caster = &spellCaster;
    Set(spellCaster, "spells",
        std::vector<engine::Handle<Spell>>{&basicShot, &mindBlow, &hopeFall, &descentTears});
    Set(spellCaster, "isAim", engine::Handle<BoolVariable>(&aimFlag));
    // Set casts the field's address to the type of the value without checking it, so the handle
    // must be of the declared AOE type and not of DescentTears. The same goes for SingleTarget
    // below.
    Set(spellCaster, "descentTears", engine::Handle<AOE>(&descentTears));
    Set(spellCaster, "hopefall", engine::Handle<AOE>(&hopeFall));
    Set(spellCaster, "mindBlow", engine::Handle<SingleTarget>(&mindBlow));
    Set(spellCaster, "basicshot", engine::Handle<SingleTarget>(&basicShot));
    Set(spellCaster, "mindblowButton", engine::Handle<SpellButton>(mindBlowButton));
    Set(spellCaster, "hopefallButton", engine::Handle<SpellButton>(hopeFallButton));
    Set(spellCaster, "descenttearsButton", engine::Handle<SpellButton>(descentTearsButton));
    spellCaster.mainCamera = camera;
    Set(spellCaster, "groundLayer", engine::LayerMask{1u});

    Core::FSM::PlayerFsm& driver = object.AddComponent<Core::FSM::PlayerFsm>();
    fsm = &driver;
    // The brain was added before the driver existed, so its reference can only be filled in here.
    Set(brain, "stateMachine", engine::Handle<Core::FSM::PlayerFsm>(&driver));
    driver.animator = &playerAnimator;
    combat.condition = &Named<Core::Player::FSM::PlayerCondition>("NeverLeaves");
    driver.superStates = {&combat};
    // The driver starts directly in the combat state, the one super state it lists, so the spells
    // in combat.actions are there from the first frame.
    driver.currentSuperState = &combat;
    object.SetActive(true);
}

// The slot is tested before each step, so a slot that is already free gives 0 and one that frees
// up during the fifth frame gives 5. A result equal to the limit may also mean that the slot is
// still taken, so check SlotFree() to tell the two apart.
int SpellFixture::StepUntilSlotFree(int limit) {
    int frames = 0;
    while (!SlotFree() && frames < limit) {
        runtime.StepFrame();
        ++frames;
    }
    return frames;
}

} // namespace spelltest
