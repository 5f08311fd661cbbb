#!/usr/bin/env bash
# Checks that every table file has one owner: a table file name (a string literal ending in
# ".edb", taken after its last folder separator, case-insensitive) may be written in the sources
# of one folder of src/ only (an area, common or the runtime). Every other area reaches the table
# through the owner's TableDef or constants. Comments do not count.
# Prints each name spelled in more than one folder with every place it is spelled, and exits 1
# when there is one.
set -u
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2

find src -type f \( -name '*.h' -o -name '*.cpp' \) | sort | perl -e '
  my (%areas, %places);
  while (my $file = <STDIN>) {
    chomp $file;
    open(my $in, "<", $file) or die "$file: $!";
    local $/;
    my $text = <$in>;
    close $in;
    my ($area) = $file =~ m{^src/([^/]+)/};
    my $line = 1;
    # One pass over the text: comments are skipped, string and character literals are read whole.
    while ($text =~ m{\G(?:(//[^\n]*)|(/\*.*?\*/)|("(?:[^"\\\n]|\\.)*")|(\x27(?:[^\x27\\\n]|\\.)*\x27)|(\n)|(.))}gcs) {
      if (defined $3) {
        my $literal = substr($3, 1, -1);
        if ($literal =~ m{([^\\/]+\.edb)$}i) {
          my $name = lc $1;
          $areas{$name}{$area} = 1;
          push @{$places{$name}}, "$file:$line: \"$literal\"";
        }
      } elsif (defined $5) {
        $line++;
      } elsif (defined $2) {
        $line += ($2 =~ tr/\n//);
      }
    }
  }
  my $status = 0;
  for my $name (sort keys %areas) {
    my @owners = sort keys %{$areas{$name}};
    next if @owners < 2;
    $status = 1;
    print "$name is written in ", scalar(@owners), " folders (", join(", ", @owners),
          "); keep it in its owner and use the owner\x27s definition elsewhere:\n";
    print "  $_\n" for @{$places{$name}};
  }
  exit $status;
'
