#pragma once
// How a particle effect looks: sparks born at a steady rate while it emits, flying out from its object and
// rising a little, shrinking and fading over their lifetime, drawn as small glowing balls. Each spark's
// path comes from a hash of the effect and the spark's number, so drawing never touches the game's random
// numbers and the same moment always looks the same.
namespace engine {

class ParticleEffect;
class ShapePass;

void AddParticleGlows(const ParticleEffect& effect, ShapePass& pass);

} // namespace engine
