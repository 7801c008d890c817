// The parallel printer ports LPT1..LPT3 as the BIOS printer services (interrupt 17h) present
// them: a byte-wise send, initialise and read status, each giving the status byte.
//
// Each port leads where Config.printers names it, looked at on the port's first use after
// ResetPrinters:
//   "pdf:PATH", "png:PATH"  the virtual printer: the job's bytes are read as the printer of the
//                          job's driver reads them (PrinterDescribeJob; without one the language
//                          is told from the bytes) and the sheets it prints are written at the
//                          job's end as a PDF (a page per sheet) or as PNG files (NAME.png,
//                          NAME-2.png ... for further sheets). PATH is a file, which each job
//                          replaces, or a directory ("DIR/" or an existing one) where each job
//                          gets a file of its own, named as below. Bytes the printer does not
//                          understand are skipped; their count is told with the path.
//   "raw:PATH"             the bytes as they are, as a plain PATH below
//   "cups:QUEUE"           the bytes of each job sent raw to the print queue through the
//                          system's lp (lp -d QUEUE -o raw; "cups:" alone: the default queue)
//   a host file or device  bytes are appended; a file is created on the first output
//   "|command"             a shell command started on the first output of a job that reads
//                          the bytes on its standard input; it is closed (and waited for, two
//                          seconds at most: one that goes on is left to finish by itself) at
//                          the job's end, at ResetPrinters and when the process ends
//   a directory ("DIR/")   one new file per job in it, made (with the directory) on the job's
//                          first output and named by port, date and time:
//                          LPT1-2026-12-26-101502.prn, with -2, -3 ... for a second job in the
//                          same second; its path is told the user at the job's end
//   "sim"                  a simulated printer that keeps every byte it accepts in memory
//   empty                  no printer: every service reports time-out
//
// A job starts when the program initialises the port (PrinterInitialise, the end of its
// readiness check) and ends with PrinterEndJob, which the print and the plot call when they are
// done, however they end. A host file or device is closed there too, so a job's bytes are all
// out when it ends.
// A failed write on the host side gives the I/O error status for the byte that failed; the
// next output tries the host again. A command or device that stops taking bytes gives, after a
// tenth of a second, the status of a printer that stays busy (a time-out) for the first byte it
// did not take, so the program waits and tries again as for a real printer, and Esc is seen.
//
// Any configured port also has a simulated condition (SetPrinterState, from the event script),
// which gives these status bytes:
//   condition   status read / initialise   status of a byte sent
//   ready       90h                        90h, the byte is accepted
//   offline     00h                        01h  (time-out: the printer never takes the byte)
//   paperout    38h                        38h  (paper out, I/O error, selected)
//   busy        10h                        11h  (time-out while selected)
//   timeout     90h                        90h for the next N bytes; the byte after them gives
//                                          11h and the printer is ready again
//   error       08h                        08h  (I/O error)
// A byte whose status has the time-out, I/O error or paper-out bit is not accepted.
//
// Ports are numbered from 0 (LPT1) in the BIOS services and from 1 on the host side
// (SetPrinterState, PrinterReceived), as the machine's input interface numbers them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "paper/interpreters.h"

namespace platform {

constexpr int kPrinterPortCount = 3;

// Status byte bits.
constexpr int16_t kPrinterTimeOut = 0x01;
constexpr int16_t kPrinterIoError = 0x08;
constexpr int16_t kPrinterSelected = 0x10;
constexpr int16_t kPrinterPaperOut = 0x20;
constexpr int16_t kPrinterAcknowledge = 0x40;
constexpr int16_t kPrinterNotBusy = 0x80;

// Simulated conditions.
constexpr int kPrinterReady = 0;
constexpr int kPrinterOffline = 1;
constexpr int kPrinterOutOfPaper = 2;
constexpr int kPrinterBusy = 3;
constexpr int kPrinterTimesOut = 4;
constexpr int kPrinterInError = 5;

enum class PrinterKind { Unknown, None, Simulated, HostFile, Command, Folder, Virtual, Queue };

// What the virtual printer writes.
enum class PaperFormat { Pdf, Png };

struct PrinterPortState {
  PrinterKind kind = PrinterKind::Unknown;  // Unknown until first used after a reset
  std::string target;                       // host path, command or directory
  int condition = kPrinterReady;
  int32_t bytesBeforeTimeOut = 0;  // for kPrinterTimesOut
  std::string received;            // bytes a simulated printer accepted
  int descriptor = -1;             // host file, device or the command's pipe
  int command = -1;                // process id of the command
  std::string commandName;         // what the user is told of it: "lp" or "the print command"
  std::string jobFile;             // the file of the job in a directory, while it is open
  // The virtual printer: what it writes, whether its target is a directory, the printer the
  // program said it drives, and the job under way (made on the job's first byte).
  PaperFormat format = PaperFormat::Pdf;
  bool folder = false;
  paper::Job description;
  std::unique_ptr<paper::Interpreter> interpreter;
};

struct PrinterState {
  std::array<PrinterPortState, kPrinterPortCount> ports;
};

extern PrinterState PrinterPorts;

// Closes every host file, device and command and forgets all port state.
void ResetPrinters();

// BIOS services; port 0..2. Sends the text's bytes one by one and stops at the first whose
// status has the time-out, I/O error or paper-out bit: status is the last status byte,
// remaining the number of bytes not accepted, counting the one that failed (0 when all were).
// remaining is 32-bit because a text may hold up to 65535 bytes. An empty text sends nothing,
// gives the port's status and remaining 0.
void PrinterSendBytes(int16_t port, const std::string& text, int16_t& status, int32_t& remaining);
void PrinterInitialise(int16_t port, int16_t& status);
void PrinterReadStatus(int16_t port, int16_t& status);

// The print or plot on port 0..2 is over: its file is closed (and named to the user) or its
// command ends. Nothing happens on a port without a job under way.
void PrinterEndJob(int16_t port);

// The printer the program drives on port 0..2 from now on: its driver's type and keys and the
// paper, for the virtual printer to read the bytes as that printer would. It holds for every job
// until the next description.
void PrinterDescribeJob(int16_t port, const paper::Job& job);

// The sheets of a job written as the virtual printer writes them: a PDF at path, or PNG files
// (path for the first sheet, NAME-2.png ... for the others), each replacing its file only once
// complete. False at the first file that could not be written (error says which); written holds
// the files that were.
bool WritePaper(const paper::Document& document, PaperFormat format, const std::string& path,
                std::vector<std::string>& written, std::string& error);
// "FILE (N pages; K bytes the printer did not understand)" for the user.
std::string PaperSummary(const paper::Document& document, const std::vector<std::string>& written);
// "K bytes the printer did not understand", or nothing when it understood every byte.
std::string SkippedNote(const paper::Document& document);

// Host side; port 1..3, other ports are ignored. timeoutAfter is the number of bytes accepted
// before the time-out of kPrinterTimesOut; the other conditions ignore it.
void SetPrinterState(int port, int state, int timeoutAfter);
// The condition named in an event script: "ready", "offline", "paperout", "busy", "timeout",
// "error". False for any other name.
bool PrinterStateByName(const std::string& name, int& state);
// The bytes a simulated printer on port 1..3 has accepted since the reset (empty otherwise).
const std::string& PrinterReceived(int port);

}  // namespace platform
