/*
 * Turns a JSON array into animation clips, checking from the outside in: clip, track, then keys.
 * The first mistake stops the read, and each level hands its index down in a prefix, so an error
 * can begin "clip 0: track 2: key 1:". Clips gather in a local vector and reach the caller only
 * once the whole array is valid, so a failed read leaves the caller's old clips as they were.
 */
#include "engine/animation/AnimationClipContent.h"

#include <set>
#include <string_view>
#include <utility>

#include "engine/content/NamedValue.h"

namespace engine {

namespace {

// Refuses keys outside `allowed`; names the first stranger in error.
bool OnlyKeys(const Json& json, const std::set<std::string_view>& allowed, const std::string& what,
              std::string& error) {
  // A misspelt key is reported rather than silently ignored, for example "clip 0: a clip has no
  // 'speed'".
  for (const auto& item : json.items()) {
    if (allowed.count(item.key()) != 0) continue;
    error = what + " has no '" + item.key() + "'";
    return false;
  }
  return true;
}

// An empty array is refused, so a track that was read has at least one key. Equal times pass: two
// keys at 0.3 make the value jump there.
bool ReadKeys(const Json& json, std::vector<AnimationClip::Key>& out, const std::string& where, std::string& error) {
  if (!json.is_array() || json.empty()) {
    error = where + "keys: expected an array of [time, [x, y, z]]";
    return false;
  }
  out.clear();
  for (std::size_t i = 0; i < json.size(); ++i) {
    const Json& key = json[i];
    AnimationClip::Key k;
    if (!key.is_array() || key.size() != 2 || !ContentValue<float>::Read(key[0], k.time) ||
        !ContentValue<Vec3>::Read(key[1], k.value)) {
      error = where + "key " + std::to_string(i) + ": expected [time, [x, y, z]]";
      return false;
    }
    // Sampling walks the keys in order: a time before the one it follows would be skipped.
    if (k.time < 0.0f || (!out.empty() && k.time < out.back().time)) {
      error = where + "key " + std::to_string(i) + ": times start at 0 and never decrease";
      return false;
    }
    out.push_back(k);
  }
  return true;
}

bool ReadTrack(const Json& json, AnimationClip::Track& out, const std::string& where, std::string& error) {
  static constexpr std::pair<std::string_view, AnimationClip::Property> kProperties[] = {
      {"position", AnimationClip::Property::Position},
      {"rotation", AnimationClip::Property::Rotation},
      {"scale", AnimationClip::Property::Scale}};
  if (!json.is_object()) {
    error = where + "expected {\"path\", \"property\", \"keys\"}";
    return false;
  }
  if (!OnlyKeys(json, {"path", "property", "keys"}, where + "a track", error)) return false;
  // The path is optional: without it the caller's new track keeps its empty path, which means the
  // animator's own object.
  if (json.contains("path") && !ContentValue<std::string>::Read(json["path"], out.path)) {
    error = where + "path: expected a string of child names (\"\" for the animator's object)";
    return false;
  }
  if (!json.contains("property") || !ReadNamedValue(json["property"], out.property, kProperties)) {
    error = where + "property: expected \"position\", \"rotation\" or \"scale\"";
    return false;
  }
  // Missing keys become a null value, which ReadKeys refuses with its usual message.
  return ReadKeys(json.contains("keys") ? json["keys"] : Json(), out.keys, where, error);
}

}  // namespace

bool ContentValue<std::vector<AnimationClip>>::Read(const Json& json, std::vector<AnimationClip>& out,
                                                    std::string& error) {
  if (!json.is_array()) {
    error = "expected an array of clips {\"name\", \"tracks\"}";
    return false;
  }
  std::vector<AnimationClip> clips;
  for (std::size_t c = 0; c < json.size(); ++c) {
    const Json& item = json[c];
    const std::string where = "clip " + std::to_string(c) + ": ";
    AnimationClip clip;
    // The tests run left to right, so item is known to be an object with a name before the name is
    // read.
    if (!item.is_object() || !item.contains("name") || !ContentValue<std::string>::Read(item["name"], clip.name) ||
        clip.name.empty()) {
      error = where + "expected {\"name\": trigger, \"tracks\": [...]} with a name";
      return false;
    }
    if (!OnlyKeys(item, {"name", "tracks"}, where + "a clip", error)) return false;
    // A clip may leave out its tracks; it then has a duration of 0 and ends at its first
    // evaluation.
    const Json tracks = item.contains("tracks") ? item["tracks"] : Json::array();
    if (!tracks.is_array()) {
      error = where + "tracks: expected an array";
      return false;
    }
    for (std::size_t t = 0; t < tracks.size(); ++t) {
      AnimationClip::Track track;
      if (!ReadTrack(tracks[t], track, where + "track " + std::to_string(t) + ": ", error)) return false;
      clip.tracks.push_back(std::move(track));
    }
    clips.push_back(std::move(clip));
  }
  out = std::move(clips);
  return true;
}

}  // namespace engine
