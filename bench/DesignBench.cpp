// filled in with the benchmarks
