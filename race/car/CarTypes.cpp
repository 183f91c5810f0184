/*
 * Does the arithmetic, text conversion and field registration behind the car tuning records.
 * Interval text goes out through ToString and comes back through Parse; both use the same
 * "min;max" form, so the separator and number format must change on both sides together. Parsing
 * works on temporaries and writes both bounds or neither. The Reflect functions tie a name string
 * to each registered member, so a renamed member keeps its stored name as long as the string
 * stays.
 */
#include "race/car/CarTypes.h"

#include <charconv>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace cargame {

namespace {

// Shortest text that reads back as the same float, always with a decimal point.
std::string FloatText(float value) {
    char buffer[32];
    // to_chars ignores the locale, so the separator cannot turn into a comma. It writes no
    // terminating zero, which is why the string is built from the two pointers.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

// Accepts a number only if it fills the whole text once the outer spaces are gone: " 1.5 " reads
// as 1.5, "1.5x" fails. `out` is written only on success.
template <class T>
bool ReadNumber(std::string_view text, T& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars takes a leading minus but no plus, so "+3" would fail without this step.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit and still reports success, so the
    // end has to be checked too. With an integer T, "1.5" stops at the point and is rejected; a
    // number too large for T sets ec.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

// Splits "a;b" and reads both halves; false (nothing written) when either is not a number.
template <class T>
bool ParsePair(const std::string& str, T& min, T& max) {
    // Splits at the first semicolon only. In "1;2;3" the second half is "2;3", which ReadNumber
    // rejects.
    const auto split = str.find(';');
    if (split == std::string::npos) return false;
    // Both halves land in temporaries first, so a good first half with a bad second one leaves the
    // caller's pair untouched.
    T a{}, b{};
    if (!ReadNumber(std::string_view(str).substr(0, split), a)) return false;
    if (!ReadNumber(std::string_view(str).substr(split + 1), b)) return false;
    min = a;
    max = b;
    return true;
}

// The enum can hold any 32-bit number, for instance one cast from an integer, so the named values
// are tested one by one.
bool IsKnown(ValueInterpolation interpolation) {
    return interpolation == ValueInterpolation::Early || interpolation == ValueInterpolation::Linear ||
           interpolation == ValueInterpolation::Late;
}

// Swaps the comparison when the bounds are reversed: 3 lies between 5 and 2. A NaN fails every
// comparison and is never inside.
bool Between(float nbr, float a, float b) { return a <= b ? (nbr >= a && nbr <= b) : (nbr >= b && nbr <= a); }

}  // namespace

// ---- FloatInterval ---------------------------------------------------------------------------------------

float FloatInterval::GetInterpolatedValue(float percentage, ValueInterpolation interpolation, float iv) const {
    if (!IsKnown(interpolation)) return 0;
    // `iv` scales the whole result, `min` included: 10 to 20 at 0.25 with iv 2 gives 12.5 * 2 =
    // 25. A fraction of 1.5 runs past the end, to 25 with iv 1.
    return (min + (max - min) * percentage) * iv;
}

bool FloatInterval::Includes(float nbr) const { return Between(nbr, min, max); }

std::string FloatInterval::ToString() const { return FloatText(min) + ";" + FloatText(max); }

void FloatInterval::Parse(const std::string& str) { ParsePair(str, min, max); }

void FloatInterval::Reflect(engine::Fields<FloatInterval>& f) {
    f("min", &FloatInterval::min)("max", &FloatInterval::max);
}

// ---- IntInterval -----------------------------------------------------------------------------------------

std::int32_t IntInterval::GetInterpolatedValue(float percentage, ValueInterpolation /*interpolation*/,
                                               float iv) const {
    // Converting before the subtraction keeps max - min from overflowing 32 bits. From -3 to 4 at
    // 0.25 this is -3 + 1.75 = -1.25, which truncates to -1. The scaled value must fit in 32 bits
    // for the cast to be defined.
    const double value =
        (static_cast<double>(min) + static_cast<double>(percentage) * (static_cast<double>(max) - min)) * iv;
    return static_cast<std::int32_t>(value);  // truncation toward zero
}

bool IntInterval::Includes(float nbr) const {
    // Floats hold whole numbers exactly only up to 16777216; larger bounds are rounded before the
    // comparison.
    return Between(nbr, static_cast<float>(min), static_cast<float>(max));
}

std::int32_t IntInterval::GetRandomValueInsideInterval() const { return engine::Random::Global().Range(min, max); }

std::string IntInterval::ToString() const { return std::to_string(min) + ";" + std::to_string(max); }

// Both halves must be whole numbers: "1.5;2" leaves the interval as it was.
void IntInterval::Parse(const std::string& str) { ParsePair(str, min, max); }

void IntInterval::Reflect(engine::Fields<IntInterval>& f) { f("min", &IntInterval::min)("max", &IntInterval::max); }

// ---- records ---------------------------------------------------------------------------------------------

void ItrvlBoostData::Reflect(engine::Fields<ItrvlBoostData>& f) {
    f("ItrvlBoostDuration", &ItrvlBoostData::ItrvlBoostDuration)("ItrvlBoostStrength",
                                                                 &ItrvlBoostData::ItrvlBoostStrength)(
        "ItrvlBoostAccelerationUpgrade", &ItrvlBoostData::ItrvlBoostAccelerationUpgrade)(
        "ItrvlBoostUpEffect", &ItrvlBoostData::ItrvlBoostUpEffect);
}

void StatData::Reflect(engine::Fields<StatData>& f) {
    f("power", &StatData::power)("weight", &StatData::weight)("speed", &StatData::speed)("nitro", &StatData::nitro)(
        "handling", &StatData::handling);
}

void CarBaseData::Reflect(engine::Fields<CarBaseData>& f) {
    // Only GlobalScale carries a check. A NaN scale fails it as well, because NaN > 0 is false.
    f("stats", &CarBaseData::stats)("WeightInterval", &CarBaseData::WeightInterval)(
        "RotationSpeedInterval", &CarBaseData::RotationSpeedInterval)
        // The car's size, mass and forces scale by it: zero or less makes a car that cannot exist.
        .Checked("GlobalScale", &CarBaseData::GlobalScale, [](float scale) { return scale > 0; }, "is not above 0")(
        "MaxSpeedInterval", &CarBaseData::MaxSpeedInterval)("AccelerationInterval",
                                                            &CarBaseData::AccelerationInterval)(
        "AspirationDistance", &CarBaseData::AspirationDistance)("AspirationBuildUpTime",
                                                                &CarBaseData::AspirationBuildUpTime)(
        "AspirationMax", &CarBaseData::AspirationMax)("AspirationVelConservationTime",
                                                      &CarBaseData::AspirationVelConservationTime)(
        "BoostType", &CarBaseData::BoostType)("BoostInterval", &CarBaseData::BoostInterval)(
        "MaxSteerAngle", &CarBaseData::MaxSteerAngle)("MaxSwitchAngle", &CarBaseData::MaxSwitchAngle)(
        "DriftThreshold", &CarBaseData::DriftThreshold)("DriftDistanceInterval", &CarBaseData::DriftDistanceInterval)(
        "DriftRecoveryInterval", &CarBaseData::DriftRecoveryInterval);
}

void WheelData::Reflect(engine::Fields<WheelData>& f) {
    f("radius", &WheelData::radius)("width", &WheelData::width)("noTop", &WheelData::noTop)(
        "tireTemplate", &WheelData::tireTemplate)("ID", &WheelData::ID)("WheelType", &WheelData::WheelType);
}

bool Bounds::Contains(const engine::Vector3& point) const {
    // Compares the distance from the centre with half the size on each axis. With centre x 1 and
    // size x 4, x from -1 to 3 is inside. Taking the absolute half makes a negative size act like
    // a positive one, and a zero size holds just the centre.
    const engine::Vector3 half = extents();
    const engine::Vector3 d = point - center;
    return std::abs(d.x) <= std::abs(half.x) && std::abs(d.y) <= std::abs(half.y) && std::abs(d.z) <= std::abs(half.z);
}

// The half extents are computed from `size` on demand, so they need no field of their own.
void Bounds::Reflect(engine::Fields<Bounds>& f) { f("center", &Bounds::center)("size", &Bounds::size); }

MeshRendererAndMaterial::MeshRendererAndMaterial(engine::MeshRenderer* renderer, std::shared_ptr<engine::Material> mat)
    : meshRenderer(renderer), material(std::move(mat)) {}

void MeshRendererAndMaterial::Reflect(engine::Fields<MeshRendererAndMaterial>& f) {
    f("meshRenderer", &MeshRendererAndMaterial::meshRenderer)("material", &MeshRendererAndMaterial::material);
}

}  // namespace cargame
