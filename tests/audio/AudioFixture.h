#pragma once
#include <string>
#include <vector>

#include "support/EngineTest.h"

class AudioChannel;
namespace Brackenfold { class SoundManager; }

// The first scene's services over test clips: silent WAVs of known lengths, laid out as the
// shipped game holds its clips (checked against the built assets): in the "sounds" bundle
// and under Resources at their table paths. Both facade switches start on.
class AudioFixture : public testsupport::EngineTest {
protected:
    void SetUp() override;

    Brackenfold::SoundManager& Service() const;
    // Records "started:<clip>" and "complete:<clip>" of a channel, in order.
    void Listen(AudioChannel& channel);
    // Steps until `done` or `seconds` of 0.05 s frames pass; the seconds stepped.
    double StepUntil(const std::function<bool()>& done, double seconds);

    std::vector<std::string> events;
};

// A silent 16-bit stereo PCM WAV at 44100 Hz.
std::string SilentWav(double seconds);
