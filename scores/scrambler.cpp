// The score file scrambler and its fixed generator.
#include "scrambler.h"

namespace scrambler {

namespace {
// Scrambles a text by walking its bytes with a freshly seeded generator: each ring byte draws a
// turn and is moved by it. Both directions share that walk, so the same seed yields the same turns
// and undoes them.
constexpr quint64 multiplier = 6364136223846793005ULL;
constexpr quint64 scoreStream = 0x6D1F1CE5CA5CADEDULL; // gives PCG's default increment
} // namespace

Generator::Generator(quint32 seed) : Generator(quint64(seed), scoreStream) {}

Generator::Generator(quint64 initState, quint64 stream) : m_increment((stream << 1u) | 1u)
{
    next();
    m_state += initState;
    next();
}

quint32 Generator::next()
{
    const quint64 old = m_state;
    m_state = old * multiplier + m_increment;
    const auto xorShifted = quint32(((old >> 18u) ^ old) >> 27u);
    const auto rot = quint32(old >> 59u);
    // The mask makes the left shift 0 when rot is 0; shifting a 32-bit value by 32 is undefined.
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

quint32 Generator::below(quint32 bound)
{
    quint64 m = quint64(next()) * bound;
    auto low = quint32(m);
    if (low < bound) {
        // This is 2^32 mod bound, 76 for a bound of 90; lower halves below it are redrawn, or some
        // results would come up more often.
        const quint32 threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = quint64(next()) * bound;
            low = quint32(m);
        }
    }
    return quint32(m >> 32);
}

uchar scrambleByte(uchar b, int turn)
{
    int v = int(b) - turn;
    // Space (32) turned by 5 gives 27, then 118. One ring length is enough, as turns stay below
    // 91.
    if (v < ringFirst)
        v += ringSize;
    return uchar(v);
}

uchar unscrambleByte(uchar b, int turn)
{
    int v = int(b) + turn;
    if (v > ringLast)
        v -= ringSize;
    return uchar(v);
}

namespace {
template <class Turn> QByteArray turned(const QByteArray& text, quint32 seed, Turn turn)
{
    Generator generator(seed);
    QByteArray out = text;
    for (char& ch : out) {
        const auto b = uchar(ch);
        // A ring byte stays in the ring, so both directions skip the same bytes and their draws
        // stay aligned.
        if (inRing(b))
            ch = char(turn(b, int(generator.below(turnBound))));
    }
    return out;
}
} // namespace

QByteArray scramble(const QByteArray& plain, quint32 seed)
{
    return turned(plain, seed, scrambleByte);
}

QByteArray unscramble(const QByteArray& scrambled, quint32 seed)
{
    return turned(scrambled, seed, unscrambleByte);
}

} // namespace scrambler
