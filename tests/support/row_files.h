// The files a row leaves in its folder for whoever runs it: the probe writes
// them, and the runners (the kit's, run-row.sh) read them when a row ends
// early, to end the program it left and put back what it changed.
#pragma once

namespace test_support {

// The program's process id and start time, written as soon as it starts
// (left_program.h).
inline constexpr wchar_t kProgramRecordFile[] = L"thermometer.pid";

// The way back for each setting a row changes, on disk before the change.
inline constexpr wchar_t kRegistryUndoFile[] = L"registry_undo.txt";
inline constexpr wchar_t kLocaleUndoFile[] = L"locale_undo.txt";
inline constexpr wchar_t kColoursUndoFile[] = L"colours_undo.txt";
inline constexpr wchar_t kWorkAreaUndoFile[] = L"work_area_undo.txt";
inline constexpr const wchar_t* kUndoFiles[] = {kRegistryUndoFile, kLocaleUndoFile,
                                                kColoursUndoFile, kWorkAreaUndoFile};

// A failed drawing check's pictures, in a note of the probe's log that the
// kit's results page reads: "note ROW: pictures EXPECTED SEEN DIFFERENCE",
// three BMP files of the row's folder, just after the check's FAIL line.
inline constexpr char kPicturesNote[] = "pictures ";
// The whole screen as it was at the row's first failed check.
inline constexpr wchar_t kScreenFile[] = L"screen.bmp";

}  // namespace test_support
