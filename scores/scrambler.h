// The reversible character scrambler of the score file: every byte from 32 to 122 is turned
// around a ring of 91 values by a pseudo-random amount; all other bytes pass unchanged.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace scrambler {

inline constexpr int ringFirst = 32; // space
inline constexpr int ringLast = 122; // z
inline constexpr int ringSize = ringLast - ringFirst + 1;
inline constexpr quint32 turnBound = 90; // turns are drawn from 0 to 89

// The generator behind the turns: PCG32 (XSH RR) with Lemire's bounded draw, written out here
// so that no library or compiler can change its numbers. Stored score files depend on this
// exact sequence: changing anything in it makes every score file ever written unreadable.
class Generator
{
public:
    // PCG32's seeding (pcg32_srandom) with this program's fixed stream.
    explicit Generator(quint32 seed);
    Generator(quint64 initState, quint64 stream);
    quint32 next();
    quint32 below(quint32 bound); // uniform in [0, bound), bound > 0

private:
    quint64 m_state = 0;
    quint64 m_increment;
};

inline constexpr bool inRing(uchar b)
{
    return b >= ringFirst && b <= ringLast;
}

// One ring byte turned back (scrambling) or forward (unscrambling) by `turn` places.
uchar scrambleByte(uchar b, int turn);
uchar unscrambleByte(uchar b, int turn);

// A whole text; the generator is seeded anew for each text, so every cell starts the same
// sequence from its own first byte. Bytes outside the ring draw no number.
QByteArray scramble(const QByteArray& plain, quint32 seed);
QByteArray unscramble(const QByteArray& scrambled, quint32 seed);

} // namespace scrambler
