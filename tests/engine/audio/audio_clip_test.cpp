// Decoding sounds: WAV in SDL's encodings and Ogg Vorbis come out as the same 16-bit tone;
// files that are not usable sounds are errors that say why and name the asset. Measuring a
// sound (for a run that hears nothing) gives the same length and the same refusals, and no
// samples.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio/audio_clip.h"
#include "audio_test_support.h"
#include "core/world.h"

namespace {

namespace fs = std::filesystem;
using audio_test::SineWav;
using audio_test::WavEncoding;
using engine::AudioClip;

std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(fs::path(SCRAPRUSH_TEST_DIR) / "fixtures" / name, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Largest difference between the clip's first channel and the sine it should hold, over the
// whole clip, in 16-bit steps.
int WorstError(const AudioClip& clip, double frequency, double amplitude) {
  int worst = 0;
  for (size_t i = 0; i < clip.Frames(); ++i) {
    const double expected = amplitude * 32767 * std::sin(2 * M_PI * frequency * i / clip.SampleRate());
    const int got = clip.Samples()[i * clip.Channels()];
    worst = std::max(worst, static_cast<int>(std::lround(std::fabs(got - expected))));
  }
  return worst;
}

struct WavCase {
  const char* name;
  WavEncoding encoding;
  int channels;
  int rate;
  int tolerance;  // 16-bit steps the encoding may lose
};

class WavDecoding : public testing::TestWithParam<WavCase> {};

TEST_P(WavDecoding, GivesTheToneAsSixteenBitSamples) {
  const WavCase& c = GetParam();
  std::string error;
  auto clip = AudioClip::Decode(SineWav(c.encoding, c.channels, c.rate, 0.1), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->Channels(), std::min(c.channels, 2));
  EXPECT_EQ(clip->SampleRate(), c.rate);
  EXPECT_EQ(clip->Frames(), static_cast<size_t>(c.rate * 0.1));
  EXPECT_NEAR(clip->Seconds(), 0.1, 1e-3);
  EXPECT_LE(WorstError(*clip, 440, 0.5), c.tolerance);
  if (c.channels == 2) {
    const auto& s = clip->Samples();
    EXPECT_NEAR(s[41], -s[40], c.tolerance + 1) << "channels must stay apart and in order";
  }
}

TEST_P(WavDecoding, MeasuringGivesTheSameLengthAndNoSamples) {
  const WavCase& c = GetParam();
  const std::vector<uint8_t> wav = SineWav(c.encoding, c.channels, c.rate, 0.1);
  std::string error;
  auto decoded = AudioClip::Decode(wav, &error);
  auto measured = AudioClip::Measure(wav, &error);
  ASSERT_TRUE(decoded && measured) << error;
  EXPECT_EQ(measured->Channels(), decoded->Channels());
  EXPECT_EQ(measured->SampleRate(), decoded->SampleRate());
  EXPECT_EQ(measured->Frames(), decoded->Frames());
  EXPECT_TRUE(measured->Samples().empty());
  EXPECT_FALSE(measured->HasSamples());
  EXPECT_TRUE(decoded->HasSamples());
}

INSTANTIATE_TEST_SUITE_P(Encodings, WavDecoding,
                         testing::Values(WavCase{"U8Mono", WavEncoding::U8, 1, 11025, 300},
                                         WavCase{"S16Stereo", WavEncoding::S16, 2, 44100, 1},
                                         WavCase{"S24Mono", WavEncoding::S24, 1, 48000, 2},
                                         WavCase{"S32Stereo", WavEncoding::S32, 2, 22050, 2},
                                         WavCase{"F32Mono", WavEncoding::F32, 1, 48000, 2}),
                         [](const auto& info) { return info.param.name; });

TEST(AudioClipDecoding, MoreThanTwoWavChannelsBecomeStereo) {
  std::string error;
  auto clip = AudioClip::Decode(SineWav(WavEncoding::S16, 6, 48000, 0.05), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frames(), 2400u);
}

TEST(AudioClipDecoding, OggVorbisGivesTheTone) {
  struct OggCase {
    const char* file;
    int channels, rate;
    double seconds, frequency;
  };
  for (const OggCase& c : {OggCase{"tone-mono-22050.ogg", 1, 22050, 0.5, 440},
                           OggCase{"tone-stereo-44100.ogg", 2, 44100, 0.25, 660}}) {
    std::string error;
    auto clip = AudioClip::Decode(ReadFixture(c.file), &error);
    ASSERT_TRUE(clip) << c.file << ": " << error;
    EXPECT_EQ(clip->Channels(), c.channels) << c.file;
    EXPECT_EQ(clip->SampleRate(), c.rate) << c.file;
    EXPECT_EQ(clip->Frames(), static_cast<size_t>(c.rate * c.seconds)) << c.file;
    // Lossy, so compare energy rather than samples: a half-amplitude sine has an RMS of
    // 0.5 / sqrt(2) of full scale.
    double sum = 0;
    for (size_t i = 0; i < clip->Frames(); ++i) sum += std::pow(clip->Samples()[i * c.channels] / 32767.0, 2);
    EXPECT_NEAR(std::sqrt(sum / clip->Frames()), 0.5 / std::sqrt(2.0), 0.03) << c.file;
    EXPECT_LE(WorstError(*clip, c.frequency, 0.5), 3000) << c.file;
    auto measured = AudioClip::Measure(ReadFixture(c.file), &error);
    ASSERT_TRUE(measured) << c.file << ": " << error;
    EXPECT_EQ(measured->Frames(), clip->Frames()) << c.file;
    EXPECT_EQ(measured->Channels(), c.channels) << c.file;
    EXPECT_TRUE(measured->Samples().empty()) << c.file;
  }
}

TEST(AudioClipDecoding, UnusableBytesAreErrorsSayingWhy) {
  std::vector<uint8_t> truncatedWav = SineWav(WavEncoding::S16, 1, 8000, 0.1);
  truncatedWav.resize(30);
  std::vector<uint8_t> oggHeaderOnly = ReadFixture("tone-mono-22050.ogg");
  oggHeaderOnly.resize(60);
  std::vector<uint8_t> noSamples = SineWav(WavEncoding::S16, 1, 8000, 0.0);
  // One byte of a two-byte sample: less than a frame, so no samples either (the copy of none
  // went to a null buffer, which the sanitizers of the fuzz build report).
  const std::vector<uint8_t> halfASample = ReadFixture("half-a-sample.wav");
  std::vector<uint8_t> zeroChannels = SineWav(WavEncoding::S16, 1, 8000, 0.1);
  zeroChannels[22] = 0;
  // 1,636 bytes of samples under a "data" chunk that says 1,548,633,408: SDL would allocate what
  // the chunk says before finding out.
  std::vector<uint8_t> hugeChunk = SineWav(WavEncoding::S16, 1, 8000, 0.1);
  for (int i = 0; i < 4; ++i) hugeChunk[40 + i] = static_cast<uint8_t>(0x5C4E4540u >> (8 * i));
  // A sparse codebook whose decoding fails part-way (the decoder used to lose its scratch
  // memory on that path).
  const std::vector<uint8_t> brokenCodebook = ReadFixture("sparse-codebook-cut-short.ogg");
  // 256 comments announced in a byte, the first claiming gigabytes: the decoder's clean-up after
  // a refused allocation used to free the comments it had not read yet. The count alone now
  // refuses it; one honest-looking comment that claims 2 GB still meets the memory limit.
  const std::vector<uint8_t> hugeComments = ReadFixture("comments-past-the-memory-limit.ogg");
  const std::vector<uint8_t> hugeComment = ReadFixture("comment-past-the-memory-limit.ogg");
  // 2,883,584 comments announced, none there: the clean-up freed the list's unwritten entries.
  // Its comment header sits on a page of no segments, which is now refused before decoding.
  const std::vector<uint8_t> commentsCutShort = ReadFixture("comment-list-cut-short.ogg");
  // A lattice codebook whose side raised to its dimensions is past any int: the decoder turned
  // that power into an int (undefined for a value that large).
  const std::vector<uint8_t> latticePastInt = ReadFixture("codebook-lattice-past-int.ogg");
  // 536,870,912 comments announced: the decoder's list size wrapped to nothing, and it filled it.
  const std::vector<uint8_t> countWraps = ReadFixture("comment-count-wraps-to-zero.ogg");
  // The comment header on a page of no segments, which the decoder reads with the first page's
  // lacing: its 1,074,003,968 comments went unweighed, and the list's size wrapped to 2 MB.
  const std::vector<uint8_t> pageWithoutSegments = ReadFixture("header-page-without-segments.ogg");
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* fragment;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "not a WAV or Ogg Vorbis file"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "not a WAV or Ogg Vorbis file"},
      {"truncated WAV", truncatedWav, "WAV:"},
      {"WAV without samples", noSamples, "holds no samples"},
      {"WAV with half a sample", halfASample, "holds no samples"},
      {"WAV with no channels", zeroChannels, "WAV:"},
      {"Ogg cut after its first page", oggHeaderOnly, "Ogg Vorbis:"},
      {"WAV chunk past the end", hugeChunk, "WAV: the \"data\" chunk says 1548633408 bytes, the file has 1600 after it"},
      {"Ogg with a broken codebook", brokenCodebook, "Ogg Vorbis: cannot read the stream"},
      {"Ogg comments past the file", hugeComments, "Ogg Vorbis: the comment header announces 256 comments in 1 bytes"},
      {"Ogg comment past the memory limit", hugeComment, "Ogg Vorbis: the stream asks for more than 32 MB to decode"},
      {"Ogg comment list cut short", commentsCutShort, "Ogg Vorbis: a page of the headers holds no segments"},
      {"Ogg lattice codebook past int", latticePastInt, "Ogg Vorbis:"},
      {"Ogg comment count that wraps", countWraps,
       "Ogg Vorbis: the comment header announces 536870912 comments in 1 bytes"},
      {"Ogg header page without segments", pageWithoutSegments,
       "Ogg Vorbis: a page of the headers holds no segments"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(AudioClip::Decode(c.bytes, &error), nullptr) << c.what;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.what << ": " << error;
    error.clear();
    EXPECT_EQ(AudioClip::Measure(c.bytes, &error), nullptr) << "measured: " << c.what;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << "measured: " << c.what << ": " << error;
  }
}

// Damaged audio packets can decode to floats far outside -1..1; they come out as the loudest
// samples there are, whatever the float (the conversion used to overflow an int on the way).
TEST(AudioClipDecoding, SamplesFarOutOfRangeAreClamped) {
  std::string error;
  auto clip = AudioClip::Decode(ReadFixture("samples-out-of-range.ogg"), &error);
  ASSERT_TRUE(clip) << error;
  const auto& s = clip->Samples();
  EXPECT_TRUE(std::any_of(s.begin(), s.end(), [](int16_t v) { return v == 32767 || v == -32768; }));
}

TEST(AudioClipAsset, LoadsThroughTheAssetDatabaseAndNamesBadFiles) {
  const fs::path root = fs::path(testing::TempDir()) / ("scr-audio-assets-" + std::to_string(::getpid()));
  fs::create_directories(root / "sounds");
  const auto wav = SineWav(WavEncoding::S16, 1, 8000, 0.2);
  std::ofstream(root / "sounds/beep.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), wav.size());
  std::ofstream(root / "sounds/broken.ogg") << "OggS but nothing else";
  fs::copy_file(fs::path(SCRAPRUSH_TEST_DIR) / "fixtures/tone-mono-22050.ogg", root / "sounds/tone.ogg",
                fs::copy_options::overwrite_existing);

  engine::World world;
  world.assets().SetRoot(root);
  engine::LoadErrors errors;
  auto beep = world.assets().Load<AudioClip>("sounds/beep.wav", errors);
  ASSERT_TRUE(beep) << errors.Format();
  EXPECT_EQ(beep->Frames(), 1600u);
  EXPECT_EQ(world.assets().Load<AudioClip>("sounds/beep.wav", errors), beep);  // loaded once, shared
  ASSERT_TRUE(world.assets().Load<AudioClip>("sounds/tone.ogg", errors)) << errors.Format();
  EXPECT_TRUE(errors.Empty());

  EXPECT_EQ(world.assets().Load<AudioClip>("sounds/broken.ogg", errors), nullptr);
  EXPECT_EQ(world.assets().Load<AudioClip>("sounds/missing.wav", errors), nullptr);
  const std::string report = errors.Format();
  EXPECT_NE(report.find("sounds/broken.ogg"), std::string::npos) << report;
  EXPECT_NE(report.find("Ogg Vorbis"), std::string::npos) << report;
  EXPECT_NE(report.find("sounds/missing.wav"), std::string::npos) << report;
  fs::remove_all(root);
}

}  // namespace
