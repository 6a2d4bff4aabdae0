// The archive codec against its peers, measured in one run on one corpus of real Windows payload:
// decoding against zlib's inflate and memcpy, the checksum against memcpy, the compressor's speed
// against zlib's deflate -9 and its output against gzip -9 and xz -6.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "archive/codec.h"
#include "core/checksum.h"
#include "tools/pack/compress/compressor.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The corpus as an installer's data part holds it: the files of bench/corpus.txt (one path a
// line, shared with the packing benchmark) one after the other.
bool LoadCorpus(Bytes* corpus, size_t* files) {
  // If the list cannot be opened, getline fails at once, files stays 0 and the message below
  // reports it.
  std::ifstream list(QELU_BENCH_CORPUS);
  std::string path;
  *files = 0;
  while (std::getline(list, path)) {
    // Blank lines, such as a trailing newline, are skipped rather than opened as files.
    if (path.empty()) continue;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "corpus file missing: %s\n", path.c_str());
      // One missing file fails the whole load, even with earlier files already appended.
      return false;
    }
    // The whole file is appended byte for byte, with no separator between files.
    corpus->insert(corpus->end(), std::istreambuf_iterator<char>(file), {});
    ++*files;
  }
  if (*files == 0) std::fprintf(stderr, "no corpus in %s\n", QELU_BENCH_CORPUS);
  return *files > 0;
}

// The size of a command's output when the corpus is piped through it.
long ToolOutputSize(const std::string& command, const std::string& input_path) {
  // The shell feeds the file to the command and wc -c counts the bytes it writes; the path sits in
  // single quotes.
  FILE* pipe = popen((command + " < '" + input_path + "' | wc -c").c_str(), "r");
  if (pipe == nullptr) return -1;
  long size = -1;
  // Anything but a number from wc, or a failed popen, leaves -1.
  if (std::fscanf(pipe, "%ld", &size) != 1) size = -1;
  pclose(pipe);
  return size;
}

// One timed run: its output bytes, elapsed wall time and the process's CPU time.
struct Timed {
  Bytes Output;
  double WallSeconds;
  double CpuSeconds;
};

template <typename F>
Timed TimeOnce(F&& run) {
  const auto wall = std::chrono::steady_clock::now();
  // std::clock counts CPU time of the whole process, so a compressor using two cores can show more
  // CPU than wall seconds.
  const std::clock_t cpu = std::clock();
  Timed t;
  t.Output = run();
  t.CpuSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
  t.WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  return t;
}

// compress2 shrinks size from the compressBound worst case to the real length; a failure returns
// an empty vector.
Bytes Deflate(const Bytes& input, int level) {
  uLongf size = compressBound(input.size());
  Bytes out(size);
  if (compress2(out.data(), &size, input.data(), input.size(), level) != Z_OK) return {};
  out.resize(size);
  return out;
}

// Keeps each benchmark's throughput (bytes per CPU second) for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // The base class still prints each run; a benchmark name seen again replaces its earlier speed.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto found = run.counters.find("bytes_per_second");
      if (found != run.counters.end()) Speed[run.benchmark_name()] = found->second.value;
    }
  }
  std::map<std::string, double> Speed;
};

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // progress shows while the compressors run
  // Must run first, so that benchmark flags are taken out of argv.
  benchmark::Initialize(&argc, argv);
  Bytes corpus;
  size_t files = 0;
  if (!LoadCorpus(&corpus, &files)) return 1;
  // Decimal megabytes, used by the MB/s figures at the end.
  const double megabytes = corpus.size() / 1e6;
  std::printf("corpus: %zu bytes in %zu files\n", corpus.size(), files);

  std::printf("compressing (default level, maximum level, deflate -9)...\n");
  // Timed once, not by the benchmark loop; its output is the stream the Decompress benchmark
  // decodes.
  const Timed packed = TimeOnce([&] { return qelu::pack::Compress(corpus.data(), corpus.size()); });
  const Timed smallest = TimeOnce([&] {
    return qelu::pack::Compress(corpus.data(), corpus.size(),
                                qelu::pack::CompressionLevel::kMaximum);
  });
  // Its output feeds the inflate benchmark, and its CPU time is the baseline of the speed column.
  const Timed deflated = TimeOnce([&] { return Deflate(corpus, 9); });

  const std::string corpus_path = "/tmp/qelu_bench_corpus.bin";
  {
    std::ofstream out(corpus_path, std::ios::binary);
    // The block closes the stream, so the file is complete before gzip and xz read it.
    out.write(reinterpret_cast<const char*>(corpus.data()), std::streamsize(corpus.size()));
  }
  const long gzip_size = ToolOutputSize("gzip -9 -c", corpus_path);
  // -T1 keeps xz to one thread.
  const long xz_size = ToolOutputSize("xz -6 -c -T1", corpus_path);
  std::remove(corpus_path.c_str());

  // Shared by decoding, inflating and copying; each fills all corpus.size() bytes of it.
  Bytes output(corpus.size());
  auto decode = [&](benchmark::State& state) {
    for (auto _ : state) {
      if (qelu::DecompressInto(packed.Output.data(), int64_t(packed.Output.size()), output.data(),
                               int64_t(output.size())) != qelu::DecompressError::kNone) {
        // Marks the run failed; the break is needed so the loop does not go on with a bad stream.
        state.SkipWithError("stream does not decode");
        break;
      }
      benchmark::DoNotOptimize(output.data());
    }
    // Throughput counts uncompressed bytes for every benchmark, e.g. 100 iterations over a 50 MB
    // corpus give 5e9 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(corpus.size()));
  };
  auto inflate = [&](benchmark::State& state) {
    for (auto _ : state) {
      // Reset each time, because uncompress overwrites it with the length it produced.
      uLongf size = output.size();
      if (uncompress(output.data(), &size, deflated.Output.data(), deflated.Output.size()) !=
          Z_OK) {
        state.SkipWithError("zlib stream does not inflate");
        break;
      }
      benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(corpus.size()));
  };
  auto copy = [&](benchmark::State& state) {
    for (auto _ : state) {
      std::memcpy(output.data(), corpus.data(), corpus.size());
      benchmark::DoNotOptimize(output.data());
      // Makes the copy's writes count as observed, so the memcpy is not dropped.
      benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(corpus.size()));
  };
  auto checksum = [&](benchmark::State& state) {
    for (auto _ : state) {
      benchmark::DoNotOptimize(qelu::ArchiveChecksum(corpus.data(), int64_t(corpus.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(corpus.size()));
  };
  // The lambdas capture by reference, so corpus, output and the packed streams must outlive
  // RunSpecifiedBenchmarks.
  benchmark::RegisterBenchmark("Decompress", decode)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ZlibInflate", inflate)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Memcpy", copy)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ArchiveChecksum", checksum)->Unit(benchmark::kMillisecond);

  // The decoded corpus must be the corpus before any speed means anything.
  if (qelu::DecompressInto(packed.Output.data(), int64_t(packed.Output.size()), output.data(),
                           int64_t(output.size())) != qelu::DecompressError::kNone ||
      output != corpus) {
    // This check runs before any benchmark, and it fills output with the decoded corpus.
    std::fprintf(stderr, "the default level's stream does not decode to the corpus\n");
    return 1;
  }
  qelu::ByteBuffer check;
  if (qelu::Decompress(smallest.Output.data(), int64_t(smallest.Output.size()), &check) !=
          qelu::DecompressError::kNone ||
      std::memcmp(check.Data.get(), corpus.data(), corpus.size()) != 0) {
    std::fprintf(stderr, "the maximum level's stream does not decode to the corpus\n");
    return 1;
  }

  RatioReporter reporter;
  // Runs every registered benchmark; the reporter keeps each one's bytes per second.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // operator[] reads a benchmark without a recorded speed as 0.
  auto speed = [&](const char* name) { return reporter.Speed[name]; };
  std::printf("\n== ratios measured in this run (throughput per CPU second)\n");
  // Ratio of throughputs: decoding at 600 MB/s against inflate at 400 MB/s prints 1.50.
  std::printf("decoding / zlib inflate:  %.2f  (target >= 1.5)\n",
              speed("Decompress") / speed("ZlibInflate"));
  std::printf("decoding / memcpy:        %.3f\n", speed("Decompress") / speed("Memcpy"));
  std::printf("checksum / memcpy:        %.2f  (target >= 0.5)\n",
              speed("ArchiveChecksum") / speed("Memcpy"));

  // Each size is divided by the corpus and by each tool's output; 910000 bytes against a gzip size
  // of 1000000 prints 0.910 x gzip -9.
  auto size_line = [&](const char* name, double size) {
    std::printf("%-24s %10.0f bytes  %.4f of the corpus  %.3f x gzip -9  %.3f x xz -6\n", name,
                size, size / corpus.size(), size / gzip_size, size / xz_size);
  };
  std::printf("\n== compressed size of the corpus (%zu bytes, one stream)\n", corpus.size());
  size_line("default level", double(packed.Output.size()));
  size_line("maximum level", double(smallest.Output.size()));
  size_line("zlib deflate -9", double(deflated.Output.size()));
  size_line("gzip -9", double(gzip_size));
  size_line("xz -6", double(xz_size));
  std::printf("target: default level <= 0.91 x gzip -9, maximum level toward 0.87 x gzip -9\n");

  std::printf("\n== compression speed (MB/s, wall clock and CPU time)\n");
  // The last column divides deflate's CPU seconds by this run's, so deflate at 2 s and a
  // compressor at 4 s print 0.500; deflate's own row is 1.000.
  auto speed_line = [&](const char* name, const Timed& t) {
    std::printf("%-24s %7.2f MB/s wall  %7.2f MB/s CPU  %.3f x deflate -9 (CPU)\n", name,
                megabytes / t.WallSeconds, megabytes / t.CpuSeconds,
                deflated.CpuSeconds / t.CpuSeconds);
  };
  speed_line("default level", packed);
  speed_line("maximum level", smallest);
  speed_line("zlib deflate -9", deflated);
  std::printf("target: default level >= 5 MB/s wall on two cores\n");
  return 0;
}
