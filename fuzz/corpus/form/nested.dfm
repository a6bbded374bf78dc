object fmMain: TfmMain
  Caption = 'x'
  object QVComboBox: TQVComboBox
    Left = 1
    Items.Strings = ('a' 'b')
    ValueList.Strings = ('1')
    Anchors = [akLeft, akBottom]
  end
  object p: TPanel
    object l: TLabel
      Caption = 'in a panel'
    end
  end
end
