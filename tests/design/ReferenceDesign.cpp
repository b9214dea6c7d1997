// filled in as the core lands
