// Ogg Vorbis through stb_vorbis, pulled a block at a time so the length limit holds before the
// memory is spent. The decoder's own memory is held to a limit too (vorbis_memory.h).
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "audio/audio_clip.h"
#include "audio/vorbis_memory.h"

namespace engine {
namespace {

// Far more than the setup of any ordinary stream needs (a few hundred kilobytes).
constexpr size_t kDecoderMemoryBytes = 32 * 1024 * 1024;

uint32_t Read32LittleEndian(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// The first `count` packets of the stream, as far as the file holds them (the last may be cut
// short), read from its pages' lacing values. `pageWithoutSegments` tells whether a page among
// them has none: the decoder reads such a page with the last page's lacing, so what it takes for
// a packet there is not what this reading finds.
std::vector<std::vector<uint8_t>> FirstPackets(std::span<const uint8_t> bytes, size_t count,
                                               bool& pageWithoutSegments) {
  std::vector<std::vector<uint8_t>> packets(1);
  pageWithoutSegments = false;
  size_t at = 0;
  while (at + 27 <= bytes.size() && packets.size() <= count) {
    if (bytes[at] != 'O' || bytes[at + 1] != 'g' || bytes[at + 2] != 'g' || bytes[at + 3] != 'S') break;
    const size_t segments = bytes[at + 26];
    if (segments == 0) pageWithoutSegments = true;
    size_t body = at + 27 + segments;
    for (size_t s = 0; s < segments && at + 27 + s < bytes.size() && packets.size() <= count; ++s) {
      const size_t lacing = bytes[at + 27 + s];
      const size_t end = std::min(body + lacing, bytes.size());
      if (body < end) packets.back().insert(packets.back().end(), bytes.begin() + body, bytes.begin() + end);
      body += lacing;
      if (lacing < 255) packets.emplace_back();
    }
    at = body;
  }
  if (packets.size() > count) packets.resize(count);
  return packets;
}

// stb_vorbis sizes the comment list as count times a pointer in an int, so a count near 2^29
// wraps to a few bytes (or none) that it then fills as if they were the whole list. Every
// comment takes at least its 4-byte length in the packet, which bounds an honest count.
bool CommentCountFits(std::span<const uint8_t> bytes, std::string& error) {
  bool pageWithoutSegments = false;
  const auto packets = FirstPackets(bytes, 2, pageWithoutSegments);
  if (pageWithoutSegments) {
    // No encoder writes one among the headers, and the count below could not be weighed.
    error = "Ogg Vorbis: a page of the headers holds no segments";
    return false;
  }
  if (packets.size() < 2) return true;  // no comment header: the decoder refuses the stream
  const std::vector<uint8_t>& comments = packets[1];
  if (comments.size() < 11 || comments[0] != 3) return true;
  const uint32_t vendorLength = Read32LittleEndian(comments, 7);
  if (vendorLength > comments.size() - 11 || comments.size() - 11 - vendorLength < 4) return true;
  const size_t listAt = 11 + static_cast<size_t>(vendorLength);
  const uint32_t count = Read32LittleEndian(comments, listAt);
  const size_t room = comments.size() - listAt - 4;
  if (count > room / 4) {
    error = "Ogg Vorbis: the comment header announces " + std::to_string(count) + " comments in " +
            std::to_string(room) + " bytes";
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<AudioClip> DecodeOggVorbis(std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    if (error) *error = "Ogg Vorbis: the file is larger than 2 GB";
    return nullptr;
  }
  std::string refusal;
  if (!CommentCountFits(bytes, refusal)) {
    if (error) *error = refusal;
    return nullptr;
  }
  // Every block the decoder takes is the scope's: a call ended at the limit leaves the decoder
  // as it was, and the scope frees it.
  vorbis_memory::Scope memory(kDecoderMemoryBytes);
  const std::string tooLarge = "Ogg Vorbis: the stream asks for more than " +
                               std::to_string(kDecoderMemoryBytes / (1024 * 1024)) + " MB to decode";
  int code = 0;
  stb_vorbis* vorbis = nullptr;
  if (!memory.Guarded([&] { vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr); })) {
    if (error) *error = tooLarge;
    return nullptr;
  }
  if (!vorbis) {
    if (error) *error = "Ogg Vorbis: cannot read the stream (stb_vorbis error " + std::to_string(code) + ")";
    return nullptr;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  const int channels = info.channels >= 2 ? 2 : 1;
  const int rate = static_cast<int>(info.sample_rate);
  if (rate <= 0 || info.channels <= 0) {
    stb_vorbis_close(vorbis);
    if (error) *error = "Ogg Vorbis: the stream has no channels or no sample rate";
    return nullptr;
  }
  const size_t maxFrames = static_cast<size_t>(AudioClip::kMaxSeconds * rate);
  std::vector<int16_t> samples;
  constexpr int kBlockFrames = 4096;
  std::vector<short> block(static_cast<size_t>(kBlockFrames) * channels);
  for (;;) {
    int frames = 0;
    if (!memory.Guarded([&] {
          frames = stb_vorbis_get_samples_short_interleaved(vorbis, channels, block.data(), static_cast<int>(block.size()));
        })) {
      if (error) *error = tooLarge;
      return nullptr;
    }
    if (frames <= 0) break;
    samples.insert(samples.end(), block.begin(), block.begin() + static_cast<ptrdiff_t>(frames) * channels);
    if (samples.size() / channels > maxFrames) {
      stb_vorbis_close(vorbis);
      if (error) *error = "Ogg Vorbis: longer than " + std::to_string(static_cast<int>(AudioClip::kMaxSeconds)) + " seconds";
      return nullptr;
    }
  }
  const int failure = stb_vorbis_get_error(vorbis);
  stb_vorbis_close(vorbis);
  if (samples.empty() && failure != VORBIS__no_error) {
    if (error) *error = "Ogg Vorbis: cannot decode the stream (stb_vorbis error " + std::to_string(failure) + ")";
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(samples), channels, rate);
}

}  // namespace engine
