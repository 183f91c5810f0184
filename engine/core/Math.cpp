/*
 * Parses colour text, converts between Euler angles in degrees and quaternions, and builds
 * rotations from axes and directions. The functions share no state. Euler and ToEuler are a pair:
 * the matrix entries the second one reads follow from the multiplication order in the first, so
 * they must change together. Axes and directions too short to normalise give the identity
 * rotation.
 */
#include "engine/core/Math.h"

#include <cctype>

namespace engine {

Color Lerp(const Color& a, const Color& b, float t) {
    return {math::Lerp(a.r, b.r, t), math::Lerp(a.g, b.g, t), math::Lerp(a.b, b.b, t), math::Lerp(a.a, b.a, t)};
}

bool ParseHexColor(const char* text, size_t length, Color& out) {
    if (length != 7 && length != 9) return false;
    if (text[0] != '#') return false;
    // Alpha starts at 1 because the 7-character form fills only three channels: "#ff8000" gives 1,
    // 128/255, 0 and alpha 1.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, c = 0; i < length; i += 2, ++c) {
        int value = 0;
        for (size_t k = 0; k < 2; ++k) {
            // The cast to unsigned char matters: tolower is undefined for negative values other
            // than EOF, which a signed char can hold.
            char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + k])));
            int digit;
            if (ch >= '0' && ch <= '9') {
                digit = ch - '0';
            } else if (ch >= 'a' && ch <= 'f') {
                digit = ch - 'a' + 10;
            } else {
                return false;
            }
            value = value * 16 + digit;
        }
        channels[c] = static_cast<float>(value) / 255.0f;
    }
    // Written only after every digit has parsed, so a failed call leaves `out` untouched.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

namespace math {

Quaternion Euler(const Vector3& degrees) {
    const Quaternion qx = glm::angleAxis(degrees.x * kDeg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(degrees.y * kDeg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(degrees.z * kDeg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 ToEuler(const Quaternion& qIn) {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // glm is column-major: m[col][row].
    const float r12 = m[2][1];  // row 1, col 2
    // In this order the entry equals -sin(x). The clamp keeps rounding just past 1 from turning
    // asin into NaN.
    float x = std::asin(std::clamp(-r12, -1.0f, 1.0f));
    float y, z;
    if (std::abs(r12) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = ±90 degrees yaw and roll turn about the same axis, so only their combination
        // can be recovered. All of it goes into y: Euler(90, 30, 10) reads back as about (90, 20,
        // 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    // Maps angles into [0, 360): -90 becomes 270. Values within 0.0005 of a full turn become 0, so
    // a tiny negative rounding error does not read as almost 360.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        if (deg >= 359.9995f) deg = 0;
        return deg;
    };
    return {wrap(x * kRad2Deg), wrap(y * kRad2Deg), wrap(z * kRad2Deg)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const float len = glm::length(axis);
    if (len < 1e-8f) return Quaternion(1, 0, 0, 0);
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float len = glm::length(forward);
    if (len < 1e-8f) return Quaternion(1, 0, 0, 0);
    const Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    // When `up` is parallel to the forward direction the cross product vanishes, so another axis
    // stands in: Y, or X if forward is itself nearly vertical.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), f);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    // The columns are the images of the X, Y and Z axes, so the resulting rotation takes +Z to
    // `f`.
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    const float len = glm::length(v);
    // The second test avoids dividing by zero when a zero vector meets a negative limit. (3, 4, 0)
    // limited to 2.5 is scaled by 0.5 to (1.5, 2, 0).
    if (len > maxLength && len > 0) return v * (maxLength / len);
    return v;
}

}  // namespace math
}  // namespace engine
