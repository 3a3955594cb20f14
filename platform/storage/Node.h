#pragma once

#include <sys/types.h>

// Identifies a file system node: its device and inode.
struct node_ref {
  node_ref() = default;
  node_ref(dev_t dev, ino_t ino) : device(dev), node(ino) {}

  bool operator==(const node_ref& other) const = default;
  bool operator<(const node_ref& other) const
  {
    return device != other.device ? device < other.device : node < other.node;
  }

  dev_t device = -1;
  ino_t node = -1;
};
