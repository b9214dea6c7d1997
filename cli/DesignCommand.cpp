// filled in as the command line lands
