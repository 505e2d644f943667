#include "library_findings.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "app/sensor_port.h"
#include "text.h"
#include "vcl/float_to_str.h"

namespace kit {
namespace {

constexpr std::uint16_t kPending = 0x80;  // x87 status: an unmasked exception waits
constexpr double kSlowCallMs = 500;       // the window answers nothing meanwhile
constexpr unsigned kDeclaredBytes = 2;
constexpr unsigned kGivenBytes = 8;

std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
  return text;
}

std::string CallMs(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, ms < 10 ? "%.2f ms" : "%.0f ms", ms);
  return text;
}

// "a", "a and b", "a, b and c"
std::string InWords(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

// The names of the calls for which `has` holds, each once, in call order;
// "get_temp (3 of 10 calls)" where not every call of that name did.
std::string CallsWhere(const std::vector<CallResult>& calls,
                       const std::function<bool(const CallResult&)>& has) {
  std::vector<std::string> names;
  std::map<std::string, std::pair<int, int>> counts;  // name: (with it, all)
  for (const auto& call : calls) {
    auto& [with, all] = counts[call.name];
    ++all;
    if (!has(call)) continue;
    if (with++ == 0) names.push_back(call.name);
  }
  for (auto& name : names) {
    const auto [with, all] = counts[name];
    if (with != all) name += " (" + std::to_string(with) + " of " + std::to_string(all) + " calls)";
  }
  return InWords(names);
}

bool Returned(const CallResult& call) {
  return call.record.returned;
}

Finding Convention(const std::vector<CallResult>& calls) {
  std::vector<std::string> stdcall, callerCleans, odd;
  for (const auto& call : calls) {
    const auto& r = call.record;
    if (!Returned(call) || r.argumentBytes == 0) continue;
    auto& list = r.bytesLeft == 0 ? stdcall : r.bytesLeft == r.argumentBytes ? callerCleans : odd;
    if (std::find(list.begin(), list.end(), call.name) == list.end()) list.push_back(call.name);
  }
  if (!odd.empty())
    return {true, "calling convention: " + InWords(odd) +
                      " returned with the stack neither as __stdcall nor as __cdecl leaves it"};
  if (!callerCleans.empty() && stdcall.empty())
    return {true,
            "calling convention: __cdecl (the caller removes the arguments), not the __stdcall "
            "its interface declares; the program copes with either"};
  if (!callerCleans.empty())
    return {true, "calling convention: mixed, __cdecl in " + InWords(callerCleans) +
                      ", __stdcall in " + InWords(stdcall) + "; the program copes with either"};
  if (stdcall.empty())
    return {false, "calling convention: not seen (no call with arguments returned)"};
  return {false,
          "calling convention: __stdcall (the library removes its own arguments), as declared"};
}

std::vector<Finding> ControlWord(const LoadResult& load, const std::vector<CallResult>& calls) {
  std::vector<Finding> found;
  if (load.x87_after != load.x87_before)
    found.push_back({true, "x87 control word: loading the library changed it from " +
                               ControlWordText(load.x87_before) + " to " +
                               ControlWordText(load.x87_after) +
                               "; the program sets its own once it starts"});
  // Each control word left, with the calls that left it, and the program's.
  std::map<std::uint16_t, std::uint16_t> left;
  for (const auto& call : calls)
    if (Returned(call) && call.record.x87ControlAfter != call.record.x87ControlBefore)
      left[call.record.x87ControlAfter] = call.record.x87ControlBefore;
  for (const auto& entry : left) {
    const std::uint16_t control = entry.first;
    found.push_back(
        {true, "x87 control word: " +
                   CallsWhere(calls,
                              [&](const CallResult& c) {
                                return Returned(c) &&
                                       c.record.x87ControlAfter != c.record.x87ControlBefore &&
                                       c.record.x87ControlAfter == control;
                              }) +
                   " returned with " + ControlWordText(control) + " where the program had " +
                   ControlWordText(entry.second) + "; the guard puts the program's back"});
  }
  const std::string pending = CallsWhere(
      calls, [](const CallResult& c) { return Returned(c) && (c.record.x87Status & kPending); });
  if (!pending.empty())
    found.push_back({true, "x87 exceptions: " + pending +
                               " left an unmasked one pending, which would trap at the program's "
                               "next calculation; the guard clears it"});
  if (found.empty()) found.push_back({false, "x87 control word: kept, at load and in every call"});
  return found;
}

// As the x87 control word, for the SSE unit's register: its control bits,
// not the flags that any SSE calculation raises and none of ours reads.
std::vector<Finding> SseControl(const LoadResult& load, const std::vector<CallResult>& calls) {
  if (!load.sse) return {{false, "SSE control register (MXCSR): none on this processor"}};
  constexpr std::uint32_t kControl = ~0x3Fu;
  std::vector<Finding> found;
  if ((load.mxcsr_after ^ load.mxcsr_before) & kControl)
    found.push_back({true, "SSE control register (MXCSR): loading the library changed it from " +
                               MxcsrText(load.mxcsr_before) + " to " + MxcsrText(load.mxcsr_after) +
                               "; the program sets its own once it starts"});
  const auto changed = [](const CallResult& c) {
    return Returned(c) && c.record.sse && ((c.record.mxcsrAfter ^ c.record.mxcsrBefore) & kControl);
  };
  std::map<std::uint32_t, std::uint32_t> left;  // each MXCSR left: the program's
  for (const auto& call : calls)
    if (changed(call)) left[call.record.mxcsrAfter] = call.record.mxcsrBefore;
  for (const auto& entry : left) {
    const std::uint32_t mxcsr = entry.first, program = entry.second;
    found.push_back({true, "SSE control register (MXCSR): " +
                               CallsWhere(calls,
                                          [&](const CallResult& c) {
                                            return changed(c) && c.record.mxcsrAfter == mxcsr;
                                          }) +
                               " returned with " + MxcsrText(mxcsr) + " where the program had " +
                               MxcsrText(program) + "; the guard puts the program's back"});
  }
  if (found.empty())
    found.push_back({false, "SSE control register (MXCSR): kept, at load and in every call"});
  return found;
}

std::vector<Finding> Registers(const std::vector<CallResult>& calls) {
  std::vector<Finding> found;
  std::set<unsigned> changed;
  for (const auto& call : calls)
    if (Returned(call) && call.record.changedRegisters)
      changed.insert(call.record.changedRegisters);
  for (const unsigned bits : changed) {
    std::vector<std::string> names;
    if (bits & guard::GuardRecord::kEbx) names.push_back("EBX");
    if (bits & guard::GuardRecord::kEsi) names.push_back("ESI");
    if (bits & guard::GuardRecord::kEdi) names.push_back("EDI");
    if (bits & guard::GuardRecord::kEbp) names.push_back("EBP");
    found.push_back({true, "registers: " +
                               CallsWhere(calls,
                                          [&](const CallResult& c) {
                                            return Returned(c) && c.record.changedRegisters == bits;
                                          }) +
                               " returned with " + InWords(names) +
                               " changed, which the calling rules say a function keeps; the guard "
                               "puts them back"});
  }
  const std::string df =
      CallsWhere(calls, [](const CallResult& c) { return Returned(c) && c.record.directionFlag; });
  if (!df.empty())
    found.push_back({true, "direction flag: " + df +
                               " returned with it set, where the calling rules want it clear; the "
                               "guard clears it"});
  if (found.empty())
    found.push_back(
        {false,
         "registers the calling rules keep (EBX, ESI, EDI, EBP) and the direction flag: kept"});
  return found;
}

std::vector<Finding> X87Stack(const std::vector<CallResult>& calls) {
  std::vector<Finding> found;
  const std::string mmx =
      CallsWhere(calls, [](const CallResult& c) { return Returned(c) && c.record.mmx; });
  if (!mmx.empty())
    found.push_back(
        {true, "MMX state: " + mmx +
                   " left it (no EMMS), every x87 register in use; the guard frees them"});
  std::set<unsigned> values;
  for (const auto& call : calls)
    if (Returned(call) && !call.record.mmx && call.record.x87InUse)
      values.insert(call.record.x87InUse);
  for (const unsigned count : values)
    found.push_back(
        {true, "x87 stack: " +
                   CallsWhere(calls,
                              [&](const CallResult& c) {
                                return Returned(c) && !c.record.mmx && c.record.x87InUse == count;
                              }) +
                   " left " + std::to_string(count) + (count == 1 ? " value" : " values") +
                   " on it; the guard frees them"});
  if (found.empty()) found.push_back({false, "x87 and MMX state: none left after any call"});
  return found;
}

Finding Bytes(const std::vector<CallResult>& calls) {
  unsigned most = 0, least = 99;
  bool read = false;
  for (const auto& call : calls) {
    if (call.name != "get_temp" || !Returned(call) || call.status != 1) continue;
    read = true;
    most = std::max(most, call.bytes);
    least = std::min(least, call.bytes);
  }
  if (!read) return {false, "bytes written into the reading: no read succeeded"};
  const std::string count =
      least == most ? std::to_string(most) : std::to_string(least) + " to " + std::to_string(most);
  if (most > kGivenBytes)
    return {true, "bytes written into the reading: " + count + ", more than the " +
                      std::to_string(kGivenBytes) +
                      " the program gives: it would write over the program's memory"};
  if (most == 0)
    return {
        true,
        "bytes written into the reading: none, though get_temp answered 1; the program shows 0"};
  if (least != kDeclaredBytes || most != kDeclaredBytes)
    return {true, "bytes written into the reading: " + count +
                      " where 2 are declared (its own "
                      "header may say int * or a 64-bit type); the program gives 8 and reads the "
                      "first 2"};
  return {false, "bytes written into the reading: 2, as declared"};
}

Finding MessageLoop(const std::vector<CallResult>& calls) {
  const std::string loops = CallsWhere(calls, [](const CallResult& c) { return c.messages > 0; });
  if (loops.empty()) return {false, "message loop inside a call: none"};
  return {true, "message loop: " + loops +
                    " took messages from the program's queue inside the call (a hidden window or "
                    "a dialog of its own); the program holds its close back until the call "
                    "returns"};
}

std::vector<Finding> Answers(const std::vector<CallResult>& calls) {
  std::vector<Finding> found;
  int reads = 0, failed = 0;
  for (const auto& call : calls) {
    if (call.faulted) {
      const char* after = call.name == "load_kelvra" ? "; the program shows it in its error box "
                                                       "and takes no readings"
                          : call.name == "get_temp"  ? "; the program shows it in its error box "
                                                       "and takes no further readings"
                                                     : "; the program shows it in its error box "
                                                       "and still closes";
      found.push_back({true, "fault: " + call.name + " crashed: " + call.fault + after});
      continue;
    }
    if (call.name == "get_temp") {
      ++reads;
      if (call.status != 1) ++failed;
    } else if (call.status != 1) {
      found.push_back(
          {true, call.name + " answered " + std::to_string(call.status) +
                     (call.name == "load_kelvra"
                          ? " (not 1): the title reads \"load false\" and no reading is taken"
                          : " (not 1): the title does not change to \"un load Ok\"")});
    }
  }
  if (failed)
    found.push_back({true, "get_temp failed (answered other than 1) in " + std::to_string(failed) +
                               " of " + std::to_string(reads) +
                               " reads; the label keeps what it showed"});
  if (found.empty()) found.push_back({false, "answers: every call answered 1; faults: none"});
  return found;
}

Finding Time(const std::vector<CallResult>& calls) {
  const CallResult* slowest = nullptr;
  for (const auto& call : calls)
    if (!slowest || call.ms > slowest->ms) slowest = &call;
  if (!slowest) return {false, "time: no call"};
  const std::string text =
      "time: the longest call was " + slowest->name + ", " + CallMs(slowest->ms);
  if (slowest->ms >= kSlowCallMs)
    return {true, text + "; the window answers nothing while a call runs"};
  return {false, text};
}

// The x87 unit and SSE round and mask their exceptions alike: the same two
// bits of rounding, the same six masks in the same order.
const char* Rounding(unsigned bits) {
  static const char* const kRounding[] = {"round to nearest", "round down", "round up",
                                          "round toward zero"};
  return kRounding[bits & 3];
}

std::string Exceptions(unsigned masks) {
  static const char* const kExceptions[] = {"invalid",  "denormal",  "zero divide",
                                            "overflow", "underflow", "precision"};
  std::vector<std::string> unmasked;
  for (int bit = 0; bit < 6; ++bit)
    if (!(masks & (1u << bit))) unmasked.push_back(kExceptions[bit]);
  return unmasked.empty() ? std::string("all exceptions masked") : "unmasked: " + InWords(unmasked);
}

}  // namespace

std::string ControlWordText(std::uint16_t control) {
  static const char* const kPrecision[] = {"single precision", "precision 1 (reserved)",
                                           "double precision", "extended precision"};
  return Hex4(control) + " (" + kPrecision[(control >> 8) & 3] + ", " + Rounding(control >> 10) +
         ", " + Exceptions(control) + ")";
}

std::string MxcsrText(std::uint32_t mxcsr) {
  std::string text = Hex4(mxcsr) + " (" + Rounding(mxcsr >> 13);
  if (mxcsr & 0x8000) text += ", flush to zero";
  if (mxcsr & 0x40) text += ", denormals are zero";
  return text + ", " + Exceptions(mxcsr >> 7) + ")";
}

std::string CallLine(const CallResult& call, int read_number, wchar_t separator) {
  std::string name = call.name == "load_kelvra" ? "load_kelvra(" + std::to_string(kSensorPort) + ")"
                     : call.name == "get_temp"  ? "get_temp(0) #" + std::to_string(read_number)
                                                : call.name + "()";
  name.resize(std::max<std::size_t>(name.size(), 20), ' ');
  if (call.faulted) return name + "crashed after " + CallMs(call.ms) + ": " + call.fault;
  std::string line = name + "status " + std::to_string(call.status) + ", " + CallMs(call.ms);
  if (call.name != "get_temp") return line;
  if (call.status != 1) return line + ", the label keeps its text";
  vcl::TFormatSettings settings;
  settings.DecimalSeparator = separator;
  const long double value = static_cast<long double>(call.raw) / 10;
  return line + ", shows " +
         test_support::Quoted(vcl::FloatToStrF(value, vcl::ffGeneral, 15, 0, settings));
}

std::vector<Finding> Findings(const LoadResult& load, const std::vector<CallResult>& calls) {
  std::vector<Finding> all;
  auto add = [&](const std::vector<Finding>& some) {
    all.insert(all.end(), some.begin(), some.end());
  };
  add({Convention(calls)});
  add(ControlWord(load, calls));
  add(SseControl(load, calls));
  add(Registers(calls));
  add(X87Stack(calls));
  add({Bytes(calls), MessageLoop(calls)});
  add(Answers(calls));
  add({Time(calls)});
  return all;
}

}  // namespace kit
