#pragma once
// What the launcher's tests share: an environment without the variables that pick the language
// and the default game folder, the working folder moved for a test, and a base folder with the
// shipped data and a second language as the launcher's place to run.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "fixture/launcher.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "launcher/estado.hpp"

namespace launcher_teste {

namespace fs = std::filesystem;

// Clears (or sets) environment variables for the test's length, restoring them after.
class Ambiente {
 public:
  Ambiente() {
    for (const char* n : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "MYRKOL_DIR"}) tirar(n);
  }
  ~Ambiente() {
    for (const auto& [nome, valor] : antes_) {
      if (valor)
        setenv(nome.c_str(), valor->c_str(), 1);
      else
        unsetenv(nome.c_str());
    }
  }
  Ambiente(const Ambiente&) = delete;
  Ambiente& operator=(const Ambiente&) = delete;

  void por(const std::string& nome, const std::string& valor) {
    guardar(nome);
    setenv(nome.c_str(), valor.c_str(), 1);
  }
  void tirar(const std::string& nome) {
    guardar(nome);
    unsetenv(nome.c_str());
  }

 private:
  void guardar(const std::string& nome) {
    if (antes_.contains(nome)) return;
    const char* v = std::getenv(nome.c_str());
    antes_[nome] = v ? std::optional<std::string>(v) : std::nullopt;
  }
  std::map<std::string, std::optional<std::string>> antes_;
};

// The working folder for the test's length.
class PastaDeTrabalho {
 public:
  explicit PastaDeTrabalho(const fs::path& pasta) : antes_(fs::current_path()) {
    fs::current_path(pasta);
  }
  ~PastaDeTrabalho() { fs::current_path(antes_); }
  PastaDeTrabalho(const PastaDeTrabalho&) = delete;
  PastaDeTrabalho& operator=(const PastaDeTrabalho&) = delete;

 private:
  fs::path antes_;
};

// A base folder (data with a second language) that is also the working folder, so that relative
// settings ("jogo", "mods") resolve alike wherever the tests run.
class Base {
 public:
  explicit Base(bool segundo_idioma = true)
      : base_((fixture::escrever_base_do_launcher(pasta_.caminho(), segundo_idioma),
               pasta_.caminho())),
        trabalho_(base_) {}

  const fs::path& base() const { return base_; }

  programa::launcher::EstadoLauncher estado(
      std::optional<programa::launcher::ConfigLauncher> config = std::nullopt,
      std::optional<fs::path> caminho_config = std::nullopt,
      std::optional<std::string> idioma = std::nullopt) const {
    return programa::launcher::estado_inicial(std::move(config), std::move(caminho_config), base_,
                                              std::move(idioma));
  }

 private:
  Ambiente ambiente_;
  fixture::PastaTemporaria pasta_{"launcher"};
  fs::path base_;
  PastaDeTrabalho trabalho_;
};

}  // namespace launcher_teste
