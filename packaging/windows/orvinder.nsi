; The installer of Orvinder for Windows, made by makensis from the files that the
; build stages (cmake/PackagingWindows.cmake, target windows_installer). It installs
; them into Program Files, adds Start-menu entries for the window and its manual
; page, and registers an uninstaller in the system's list of programs. The
; uninstaller removes each installed file, the entries and the registration, and
; leaves the user's settings in the application-data folder alone. /S installs or
; uninstalls without asking anything.
;   makensis -DVERSION=1.0.0 -DFILES=files.nsh -DICON=orvinder.ico -DLICENCE=LICENSE.txt
;            -DOUTFILE=orvinder-1.0.0-setup.exe orvinder.nsi

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "${FILES}"

!define UninstallKey "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvinder"
!define StartMenuFolder "$SMPROGRAMS\Orvinder"

Name "Orvinder ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Orvinder"
RequestExecutionLevel admin
BrandingText "Orvinder ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Orvinder"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Orvinder ${VERSION} Setup"
VIAddVersionKey "CompanyName" "The Orvinder developers"
VIAddVersionKey "LegalCopyright" "GPL-3.0-or-later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\orvinder.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Orvinder"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Every user's Start menu, and the 64-bit view of the registry, where a 64-bit
; program's entry in the list of programs belongs.
Function .onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Function un.onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Section "Orvinder"
    !insertmacro InstallFiles
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    CreateDirectory "${StartMenuFolder}"
    CreateShortcut "${StartMenuFolder}\Orvinder.lnk" "$INSTDIR\orvinder.exe"
    CreateShortcut "${StartMenuFolder}\Orvinder Manual.lnk" "$INSTDIR\orvinder.html"

    WriteRegStr HKLM "${UninstallKey}" "DisplayName" "Orvinder"
    WriteRegStr HKLM "${UninstallKey}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UninstallKey}" "Publisher" "The Orvinder developers"
    WriteRegStr HKLM "${UninstallKey}" "DisplayIcon" "$INSTDIR\orvinder.exe"
    WriteRegStr HKLM "${UninstallKey}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UninstallKey}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UninstallKey}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UninstallKey}" "NoModify" 1
    WriteRegDWORD HKLM "${UninstallKey}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "${StartMenuFolder}\Orvinder.lnk"
    Delete "${StartMenuFolder}\Orvinder Manual.lnk"
    RMDir "${StartMenuFolder}"

    !insertmacro RemoveFiles
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"

    DeleteRegKey HKLM "${UninstallKey}"
SectionEnd
