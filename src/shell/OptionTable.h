#pragma once

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

// A number written whole: "12" but not "12x" or "".
template <class T>
bool ParseNumber(const std::string& text, T& value) {
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars for floating point is missing from some standard libraries we build with.
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) return false;
    value = static_cast<T>(parsed);
    return true;
  } else {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
  }
}

// The screen sizes a command takes. Past 4096 a side a software-drawn frame (no GPU,
// as on a build machine) costs seconds and gigabytes, and no phone or desktop screen is
// that large.
inline constexpr int kMinScreenSide = 64;
inline constexpr int kMaxScreenSide = 4096;
inline std::string ScreenSideRange() {
  return "width and height from " + std::to_string(kMinScreenSide) + " to " + std::to_string(kMaxScreenSide);
}

// "WxH", each side from kMinScreenSide to kMaxScreenSide pixels.
inline bool ParseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  return x != std::string::npos && ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) &&
         width >= kMinScreenSide && height >= kMinScreenSide && width <= kMaxScreenSide && height <= kMaxScreenSide;
}

// One option of a command. An option without a value name is a plain switch and is
// set with an empty value; the hint follows a bad value's error.
template <class Options>
struct Option {
  const char* flag;
  const char* valueName;
  const char* help;
  std::function<bool(Options&, const std::string&)> set;
  std::string hint = {};
};

// The setters most options need, so that an option is one row of its command's table.
// A switch: the option turns member on.
template <class Options>
auto Switch(bool Options::*member) {
  return [member](Options& o, const std::string&) { return o.*member = true; };
}
// A text that must not be empty (a file or a folder).
template <class Options, class Text>
auto NonEmpty(Text Options::*member) {
  return [member](Options& o, const std::string& v) {
    o.*member = v;
    return !v.empty();
  };
}
// A whole number within [lowest, highest].
template <class Options, class T>
auto Number(T Options::*member, std::type_identity_t<T> lowest = std::numeric_limits<T>::lowest(),
            std::type_identity_t<T> highest = std::numeric_limits<T>::max()) {
  return [member, lowest, highest](Options& o, const std::string& v) {
    return ParseNumber(v, o.*member) && o.*member >= lowest && o.*member <= highest;
  };
}

// One of a few words, each standing for a value:
// OneOf(&Options::speed, {{"slow", Speed::slow}, {"fast", Speed::fast}}).
template <class Options, class T>
auto OneOf(T Options::*member, std::vector<std::pair<std::string, T>> words) {
  return [member, words = std::move(words)](Options& o, const std::string& v) {
    for (const auto& [word, value] : words) {
      if (v != word) continue;
      o.*member = value;
      return true;
    }
    return false;
  };
}

// A command's options, declared once as a table: the help is printed from it and the
// command line parsed by it. Adding an option is adding a row.
template <class Options>
class OptionTable {
 public:
  OptionTable(std::initializer_list<Option<Options>> options) : options_(options) {}

  // One line an option: the flag and its value name, then its help from column 24.
  std::string Help() const {
    std::string help;
    for (const Option<Options>& option : options_) {
      std::string left =
          std::string("  ") + option.flag + (option.valueName ? std::string(" ") + option.valueName : "");
      left.resize(std::max<std::size_t>(left.size() + 1, 24), ' ');
      help += left + option.help + "\n";
    }
    return help;
  }

  // Sets options from args, in the order given; on an unknown option, a missing or a
  // bad value writes why to error (one line) and returns false.
  bool Parse(const std::vector<std::string>& args, Options& options, std::string& error) const {
    for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string& flag = args[i];
      const Option<Options>* option = Find(flag);
      if (option == nullptr) {
        error = "unknown option " + flag;
        return false;
      }
      std::string value;
      if (option->valueName != nullptr) {
        if (i + 1 >= args.size()) {
          error = "missing value after " + flag;
          return false;
        }
        value = args[++i];
      }
      if (!option->set(options, value)) {
        error = "bad value for " + flag + ": " + value;
        if (!option->hint.empty()) error += " (" + option->hint + ")";
        return false;
      }
    }
    return true;
  }

 private:
  const Option<Options>* Find(const std::string& flag) const {
    for (const Option<Options>& option : options_)
      if (flag == option.flag) return &option;
    return nullptr;
  }

  std::vector<Option<Options>> options_;
};

}  // namespace game
