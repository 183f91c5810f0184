/*
 * Runs particle systems frame by frame in a real World and checks how many particles exist, where
 * they are and how they look. The fixture configures each system before it wakes, then advances
 * the world in fixed steps, so a frame count stands for an exact time. Tests of emission use
 * lifetimes longer than the run, which makes the live count equal the number emitted. Others turn
 * off playing on awake and call Emit, to follow particles with a known start. The last test reads
 * settings from JSON and needs no world.
 */
#include "engine/render/ParticleSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Frame counts in the tests are sixtieths of a second: Step(30) is 0.5 s and Step(60) is 1 s.
constexpr double kFrame = 1.0 / 60;

class ParticleTest : public ::testing::Test {
protected:
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }

    // A system set up before it wakes, as content would; it plays on awake unless told otherwise.
    ParticleSystem* System(const std::function<void(ParticleSystem&)>& setUp, const char* name = "Smoke") {
        // Between BeginConstruction and EndConstruction the object does not wake, so setUp can
        // still change settings that matter on waking, such as playOnAwake and the bursts.
        world.BeginConstruction();
        GameObject* go = GameObject::Create(name);
        auto* ps = go->AddComponent<ParticleSystem>();
        // The fixed seed makes runs repeatable, and the zero rate leaves only the emission a test
        // asks for. Both are set before setUp runs, so a test can override them.
        ps->randomSeed = 7;
        ps->emission.rateOverTime = 0;
        setUp(*ps);
        world.EndConstruction(go);
        return ps;
    }

    // Must stay declared above shown: members are initialised in declaration order, and the
    // initialiser of shown calls into world.
    World world;
    // Particles are stepped only in a world whose frames are shown.
    bool shown = (world.ForcePresentation(true), true);
};

TEST_F(ParticleTest, BurstsEmitTheirCountAtTheirTimes) {
    struct Case {
        std::vector<ParticleBurst> bursts;
        int atHalfSecond;
        int atOneSecond;
    };
    // A burst is its time, its count, how often it fires and the gap between firings. The third
    // case fires at 0.25, 0.35 and 0.45 s, so all 30 particles exist by half a second. A repeat
    // count of 0 means repeating until the cycle ends.
    const std::vector<Case> cases{
        {{{0, 25, 1, 0}}, 25, 25},
        {{{0.75f, 10, 1, 0}}, 0, 10},
        {{{0.25f, 10, 3, 0.1f}}, 30, 30},
        {{{0.4f, 5, 0, 0.2f}}, 1 * 5, 3 * 5},  // repeats at 0.4, 0.6, 0.8 up to the 1 s cycle's end
        {{{0, 4, 1, 0}, {0.6f, 6, 1, 0}}, 4, 10},
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = System([&](ParticleSystem& p) {
            p.main.duration = 1;
            // With looping on, a second cycle would begin at 1 s, and a burst at time 0 could fire
            // again just as the final count is taken.
            p.main.loop = false;
            p.main.startLifetime = 10;
            p.emission.bursts = c.bursts;
        });
        Step(30);
        EXPECT_EQ(ps->particleCount(), c.atHalfSecond) << "first burst at " << c.bursts[0].time;
        Step(30);
        EXPECT_EQ(ps->particleCount(), c.atOneSecond) << "first burst at " << c.bursts[0].time;
        // Each case removes its system and runs one more frame, so systems do not pile up in the
        // shared world.
        Destroy(ps->gameObject());
        Step(1);
    }
}

TEST_F(ParticleTest, LoopingBurstsFireEveryCycle) {
    ParticleSystem* ps = System([](ParticleSystem& p) {
        p.main.duration = 0.5f;
        p.main.startLifetime = 10;
        p.emission.bursts = {{0.1f, 3, 1, 0}};
    });
    // One second covers two cycles of 0.5 s, with bursts at 0.1 and 0.6 s, so 3 + 3 = 6 particles.
    // Looping is left at its default here.
    Step(60);
    EXPECT_EQ(ps->particleCount(), 6);
}

TEST_F(ParticleTest, RateOverTimeEmitsThatManyPerSecond) {
    // The rates do not divide evenly into frames, so the fraction has to carry over. At 90 per
    // second a frame is due 1.5 particles; dropping the half each time would give 60 after a
    // second. The tolerance of one allows for a particle still due.
    for (float rate : {5.0f, 20.0f, 90.0f}) {
        ParticleSystem* ps = System([&](ParticleSystem& p) {
            p.main.startLifetime = 10;
            p.emission.rateOverTime = rate;
        });
        Step(60);
        EXPECT_NEAR(ps->particleCount(), rate, 1.0) << rate << " per second";
        Step(60);
        EXPECT_NEAR(ps->particleCount(), 2 * rate, 1.0) << rate << " per second";
        Destroy(ps->gameObject());
        Step(1);
    }
}

TEST_F(ParticleTest, ParticlesDieAfterTheirLifetime) {
    ParticleSystem* ps = System([](ParticleSystem& p) {
        p.main.duration = 0.2f;
        p.main.loop = false;
        // A pair is a range, and each particle gets its own lifetime from it. The three checks
        // fall before, inside and after that range: at 0.45 s all 40 live, at 0.65 s some have
        // died, and at 0.85 s none can be left.
        p.main.startLifetime = {0.5f, 0.8f};
        p.emission.bursts = {{0, 40, 1, 0}};
    });
    Step(27);  // 0.45 s
    EXPECT_EQ(ps->particleCount(), 40);
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 0.8f);
    }
    Step(12);  // 0.65 s
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), 40);
    EXPECT_TRUE(ps->isPlaying()) << "a finished cycle plays on while particles fly";
    Step(12);  // 0.85 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, StopEndsEmissionAndLetsParticlesLiveOut) {
    ParticleSystem* ps = System([](ParticleSystem& p) {
        p.main.startLifetime = 0.6f;
        p.emission.rateOverTime = 30;
    });
    Step(30);
    ps->Stop();
    // Taken after Stop, so it also shows that a plain Stop removes nothing: 0.5 s at 30 per second
    // is still about 15. Unlike a cycle that runs out by itself, a stopped system reports
    // isPlaying() false while particles are still flying.
    const int flying = ps->particleCount();
    EXPECT_NEAR(flying, 15, 1);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    Step(12);  // the oldest have died, the youngest fly on
    EXPECT_LT(ps->particleCount(), flying);
    EXPECT_GT(ps->particleCount(), 0);
    // The last particles were born at about 0.5 s and live 0.6 s, so they are gone by 1.1 s. This
    // step ends at 1.2 s.
    Step(30);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    Step(30);
    EXPECT_NEAR(ps->particleCount(), 15, 1) << "playing again starts a new cycle";
    // Clearing takes effect at once, with no frame in between.
    ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, EmitWorksWithoutPlayingAndRespectsMaxParticles) {
    ParticleSystem* ps = System([](ParticleSystem& p) {
        p.main.playOnAwake = false;
        p.main.maxParticles = 50;
    });
    EXPECT_FALSE(ps->isPlaying());
    ps->Emit(30);
    EXPECT_EQ(ps->particleCount(), 30);
    // Only 20 of these 30 fit under the limit of 50. The surplus is dropped without an error.
    ps->Emit(30);
    EXPECT_EQ(ps->particleCount(), 50);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAMovingEmitterAndLocalOnesFollowIt) {
    for (auto space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
        ParticleSystem* ps = System([&](ParticleSystem& p) {
            p.main.playOnAwake = false;
            // With no speed and no shape, the particle is born exactly at the emitter, so any
            // later offset comes from the simulation space alone.
            p.main.startSpeed = 0;
            p.main.simulationSpace = space;
            p.shape.enabled = false;
        });
        ps->transform().SetPosition({1, 2, 3});
        ps->Emit(1);
        ps->transform().SetPosition({11, 2, 3});
        Step(10);
        ASSERT_EQ(ps->particleCount(), 1);
        // WorldPosition hides which space the stored position is in. The emitter moves from x = 1
        // to x = 11 after emitting: a World particle stays at 1, a Local one ends at 11.
        const Vector3 at = ps->WorldPosition(ps->particles()[0]);
        const Vector3 expected = space == ParticleSimulationSpace::World ? Vector3(1, 2, 3) : Vector3(11, 2, 3);
        EXPECT_NEAR(glm::distance(at, expected), 0, 1e-5f) << EnumToName(space);
        Destroy(ps->gameObject());
        Step(1);
    }
}

TEST_F(ParticleTest, EmissionAlongAMovingPathLeavesAnEvenTrail) {
    ParticleSystem* ps = System([](ParticleSystem& p) {
        p.main.startSpeed = 0;
        p.main.startLifetime = 10;
        p.main.simulationSpace = ParticleSimulationSpace::World;
        p.shape.enabled = false;
        p.emission.rateOverTime = 600;  // ten per frame
    });
    // The emitter moves 1 m before each frame while ten particles are due, so an even trail has
    // gaps of about 0.1 m. Emitting all ten at the current position would leave gaps of 1 m, far
    // over the 0.2 m limit.
    for (int i = 1; i <= 30; ++i) {
        ps->transform().SetPosition({0, 0, static_cast<float>(i)});  // 60 m/s
        world.Frame(kFrame);
    }
    std::vector<float> zs;
    for (const Particle& p : ps->particles()) zs.push_back(p.position.z);
    std::sort(zs.begin(), zs.end());
    // A trail with few or no particles must not reach the gap check, where an empty list would
    // pass with widest still 0.
    ASSERT_GT(zs.size(), 250u);
    float widest = 0;
    for (size_t i = 1; i < zs.size(); ++i) widest = std::max(widest, zs[i] - zs[i - 1]);
    EXPECT_LT(widest, 0.2f) << "particles spread between frames instead of bunching at the emitter";
}

TEST_F(ParticleTest, GravityAndScaledTimeMoveParticles) {
    ParticleSystem* ps = System([](ParticleSystem& p) {
        p.main.playOnAwake = false;
        p.main.startSpeed = 0;
        p.main.gravityModifier = 1;
        p.main.startLifetime = 10;
        p.main.simulationSpace = ParticleSimulationSpace::World;
        p.shape.enabled = false;
    });
    ps->Emit(1);
    Step(60);
    // Free fall for 1 s gives -4.905 m. The tolerance leaves room for stepping: updating speed
    // before position sixty times gives about -4.987, an error of 0.08.
    EXPECT_NEAR(ps->particles()[0].position.y, -0.5f * 9.81f, 0.1f);
    EXPECT_NEAR(ps->particles()[0].age, 1.0f, 1e-4f);
    // Particles age by scaled time, so sixty more frames at scale 0 add nothing.
    Time::SetTimeScale(0);
    Step(60);
    EXPECT_NEAR(ps->particles()[0].age, 1.0f, 1e-4f) << "a frozen game freezes its effects";
}

TEST_F(ParticleTest, SizeAndColourFollowTheirLifetimeCurves) {
    ParticleSystem* ps = System([](ParticleSystem& p) {
        p.main.playOnAwake = false;
        p.main.startLifetime = 1;
        p.main.startSize = 2;
        p.main.startColor = Color(1, 1, 1, 1);
        p.sizeOverLifetime = {true, 1, 0, {}};
        p.colorOverLifetime = {true, Color(1, 0, 0, 1), Color(0, 0, 1, 0), {}};
    });
    ps->Emit(1);
    // Halfway through a 1 s life the size factor from 1 to 0 is 0.5, and times the start size of 2
    // that gives 1. Red fading to transparent blue is at half red, half blue and half alpha; the
    // white start colour leaves that unchanged.
    Step(30);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.size, 1.0f, 1e-3f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);

    // Once keys are given they replace the start and end values, which would yield 1 throughout.
    // Time 0.1 is halfway to the key at 0.2, giving 0.5; 0.6 is halfway from there to the last
    // key, giving 0.75. Past the last key its value holds.
    ParticleSizeOverLifetime keyed{true, 1, 1, {{0, 0}, {0.2f, 1}, {1, 0.5f}}};
    EXPECT_FLOAT_EQ(keyed.Evaluate(0.1f), 0.5f);
    EXPECT_FLOAT_EQ(keyed.Evaluate(0.6f), 0.75f);
    EXPECT_FLOAT_EQ(keyed.Evaluate(2.0f), 0.5f);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    // A speed range and a sphere shape make both speed and direction random, so equal velocities
    // show that the two systems draw the same numbers.
    auto setUp = [](ParticleSystem& p) {
        p.main.startSpeed = {1, 5};
        p.main.startLifetime = 10;
        p.shape.shapeType = ParticleShapeType::Sphere;
        p.emission.rateOverTime = 50;
    };
    ParticleSystem* a = System(setUp, "A");
    ParticleSystem* b = System(setUp, "B");
    Step(30);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    ASSERT_GT(a->particleCount(), 0);
    for (int i = 0; i < a->particleCount(); ++i) EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
    // The old particles are cleared and the seed is changed before Play, so particle 0 of b comes
    // from the new sequence when it is compared.
    b->Stop(ParticleStopBehavior::StopEmittingAndClear);
    b->randomSeed = 8;
    b->Play();
    Step(30);
    EXPECT_NE(a->particles()[0].velocity, b->particles()[0].velocity);
}

TEST_F(ParticleTest, ConeEmitsWithinItsAngle) {
    ParticleSystem* ps = System([](ParticleSystem& p) {
        p.main.playOnAwake = false;
        p.shape.shapeType = ParticleShapeType::Cone;
        p.shape.angle = 20;
        p.shape.radius = 0.5f;
    });
    ps->transform().SetEulerAngles({-90, 0, 0});  // pointing up
    ps->Emit(200);
    for (const Particle& p : ps->particles()) {
        const Vector3 dir = glm::normalize(p.velocity);
        // The cone opens along local z, so z of a unit direction is the cosine of its angle to the
        // axis, and 20 degrees allows no less than about 0.940. The emitter's rotation must not
        // show up in these local values.
        EXPECT_GE(dir.z, std::cos(20 * math::kDeg2Rad) - 1e-4f) << "local velocity stays in the cone";
        // No frame has run since Emit, so the positions are still the birth points and have to lie
        // within the cone's radius.
        EXPECT_LE(std::hypot(p.position.x, p.position.y), 0.5f + 1e-5f);
    }
}

TEST_F(ParticleTest, ContentWritesRangesAsANumberOrAPair) {
    ParticleSystem ps;
    ReadContext ctx;
    ctx.where = "Effects/Smoke.json";
    ReadFields(FieldsOf<ParticleSystem>(), &ps,
               Json::parse(R"({"main": {"startLifetime": [1, 2], "startSpeed": 3, "simulationSpace": "World"},
                              "emission": {"bursts": [{"time": 0.5, "count": 12}]},
                              "shape": {"shapeType": "Box", "boxSize": [1, 2, 3]}})"),
               ctx, "ParticleSystem");
    // A pair fills min and max in order, while the single number given for startSpeed fills both
    // with 3.
    EXPECT_EQ(ps.main.startLifetime.min, 1);
    EXPECT_EQ(ps.main.startLifetime.max, 2);
    EXPECT_EQ(ps.main.startSpeed.min, 3);
    EXPECT_EQ(ps.main.startSpeed.max, 3);
    EXPECT_EQ(ps.main.simulationSpace, ParticleSimulationSpace::World);
    ASSERT_EQ(ps.emission.bursts.size(), 1u);
    EXPECT_EQ(ps.emission.bursts[0].count, 12);
    EXPECT_EQ(ps.shape.shapeType, ParticleShapeType::Box);
    // Three numbers are neither a single value nor a pair, so the reader must refuse them instead
    // of ignoring the third.
    EXPECT_THROW(ReadFields(FieldsOf<ParticleSystem>(), &ps, Json::parse(R"({"main": {"startSize": [1, 2, 3]}})"), ctx,
                            "ParticleSystem"),
                 ContentError);
}

}  // namespace
}  // namespace engine
